/*
 * Implements a custom-painted push button with a caption, an optional picture, an optional
 * drop-down strip on the right, and two looks: a flat face that lightens under the pointer and a
 * vertical gradient with rounded corners. Hover and press are tracked by hand in m_mouseIn and
 * m_mouseDown from enter, leave, move, press, release, space-key and focus events, and painting
 * reads those flags. release() is where a press becomes clicked or dropDownClicked and where a
 * Toggle button flips. layoutFace() places caption and picture inside innerRect() and serves both
 * painting and the rectangle accessors. A Button set with setJoinedControl shares the hover state,
 * and tooltips bypass Qt's own: a 50 ms timer polls the pointer, shows the tip through frmTooltip
 * and clears hover when no leave event arrives.
 */
#include "button.h"

#include "frmtooltip.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace
{

// Shared by measuring and drawing so the measured box matches the drawn text; TextShowMnemonic
// hides the single "&" and underlines the access key.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignCenter | Qt::TextShowMnemonic;

int roundHalf(double v)
{
    // std::lround rounds halves away from zero, so 40.5 gives 41 and -2.5 gives -3.
    return int(std::lround(v));
}

} // namespace

Button::Button(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking delivers move events with no button held, which mouseMoveEvent needs to
    // notice the pointer crossing the edge.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Hover is kept in m_mouseIn by this class's own enter, leave and move handling rather than
    // through Qt's hover attribute.
    setAttribute(Qt::WA_Hover, false);
    // Below 10 pixels in either direction a button is raised to 150 twips.
    setMinimumSize(10, 10);
    m_hoverColor = palette().color(QPalette::Midlight);
    m_pressedColor = palette().color(QPalette::Light);
    // The tick both shows the tip and keeps checking that the pointer is still here; see
    // onToolTipTick.
    m_tipTimer.setInterval(50);
    connect(&m_tipTimer, &QTimer::timeout, this, &Button::onToolTipTick);
}

Button::Button(const QString &caption, QWidget *parent) : Button(parent)
{
    setCaption(caption);
}

Button::~Button()
{
    // Takes down a tip this button shows, so the tooltip window is not left owned by a destroyed
    // widget.
    frmTooltip::hideTip(this);
}

// ---- properties ----

QChar Button::accessKeyOf(const QString &caption)
{
    // A key needs an "&" plus one following character, so captions shorter than two characters
    // have none.
    if (caption.size() < 2) return QChar();
    qsizetype i = caption.indexOf(QLatin1Char('&'));
    // A trailing "&" stops the loop, so "A&" yields no key. Example: "Save && &Quit" finds "&" at
    // 5, sees "&" after it, searches from 7, finds 8 and returns 'q'.
    while (i >= 0 && i < caption.size() - 1) {
        const QChar next = caption.at(i + 1);
        if (next != QLatin1Char('&')) return next.toLower();
        // "&&" is a literal ampersand: look at the next "&" after the pair.
        i = caption.indexOf(QLatin1Char('&'), i + 2);
    }
    return QChar();
}

void Button::setCaption(const QString &caption)
{
    m_caption = caption;
    // The access key is stored lower-case; updateShortcut upper-cases it to build the Alt
    // shortcut.
    m_accessKey = accessKeyOf(caption);
    updateShortcut();
    updateGeometry();
    update();
}

void Button::updateShortcut()
{
    // An id of 0 means no shortcut is held; the old one is released first so a changed caption
    // does not leave the previous Alt key grabbed.
    if (m_shortcutId) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (!m_accessKey.isNull()) {
        const int key = m_accessKey.toUpper().unicode();
        // event() matches this id when the shortcut fires and emits clicked.
        m_shortcutId = grabShortcut(QKeySequence(Qt::ALT | Qt::Key(key)));
    }
}

void Button::setPicture(const QPixmap &bitmap)
{
    m_icon = QIcon();
    m_bitmap = bitmap;
    // A null pixmap leaves the previous picture size in place.
    if (!bitmap.isNull()) {
        m_pictureWidth = bitmap.width();
        m_pictureHeight = bitmap.height();
    }
    // Recomputes the masked copy, which is what painting actually draws.
    rebuildMaskedBitmap();
    updateGeometry();
    update();
}

void Button::setPicture(const QIcon &icon)
{
    m_bitmap = QPixmap();
    m_maskedBitmap = QPixmap();
    m_icon = icon;
    if (!icon.isNull()) {
        const QList<QSize> sizes = icon.availableSizes();
        // When the icon reports no sizes, 32 by 32 is used.
        const QSize s = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
        m_pictureWidth = s.width();
        m_pictureHeight = s.height();
    }
    updateGeometry();
    update();
}

void Button::clearPicture()
{
    m_bitmap = QPixmap();
    m_maskedBitmap = QPixmap();
    m_icon = QIcon();
    update();
}

void Button::setPictureWidth(int w)
{
    m_pictureWidth = qMax(0, w);
    update();
}

void Button::setPictureHeight(int h)
{
    m_pictureHeight = qMax(0, h);
    update();
}

void Button::setPicturePosition(int position)
{
    // Values outside 0..3 are clamped, so -1 becomes 0 and 7 becomes 3.
    m_picturePosition = qBound(0, position, 3);
    update();
}

void Button::setStyle(int style)
{
    m_style = style;
    // Hover and press are cleared so a state left from the previous look is not drawn in the new
    // one.
    m_mouseIn = 0;
    m_mouseDown = 0;
    update();
}

QColor Button::backColor() const
{
    // An invalid (default-constructed) colour means the face follows the palette's Button colour.
    return m_backColor.isValid() ? m_backColor : palette().color(QPalette::Button);
}

void Button::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void Button::setXPColorHover(const QColor &c)
{
    m_hoverColor = c;
    update();
}

void Button::setXPColorPressed(const QColor &c)
{
    m_pressedColor = c;
    update();
}

void Button::setXPDefaultColors(bool on)
{
    m_xpDefaultColors = on;
    update();
}

QColor Button::hoverColor() const
{
    // While the flag is on, fixed colours are returned and the colours set through setXPColorHover
    // and setXPColorPressed are kept for when it is turned off.
    return m_xpDefaultColors ? QColor(225, 153, 71) : m_hoverColor;
}

QColor Button::pressedColor() const
{
    return m_xpDefaultColors ? QColor(140, 170, 230) : m_pressedColor;
}

void Button::setMaskColor(const QColor &c)
{
    m_maskColor = c;
    rebuildMaskedBitmap();
    update();
}

void Button::setShowShadow(bool on)
{
    m_showShadow = on;
    update();
}

void Button::setDropDown(bool on)
{
    m_dropDown = on;
    updateGeometry();
    update();
}

void Button::setChecked(bool on)
{
    // Unchanged state returns early, so checkedChanged fires only on a real change.
    if (m_checked == on) return;
    m_checked = on;
    update();
    emit checkedChanged(on);
}

void Button::setMouseIn(int in)
{
    in = in ? 1 : 0;
    // This early return also ends the recursion when two buttons are joined to each other, since
    // the second call finds the value already set.
    if (m_mouseIn == in) return;
    m_mouseIn = in;
    if (m_joined) m_joined->setMouseIn(in);
    update();
}

void Button::setMouseDown(int down)
{
    m_mouseDown = down ? 1 : 0;
    update();
}

void Button::setEnabledCtrl(bool on)
{
    // Besides enabling, it drops focus, press and hover flags so the face is redrawn plain.
    setEnabled(on);
    m_focus = false;
    m_mouseDown = 0;
    m_mouseIn = 0;
    update();
}

void Button::setJoinedControl(Button *other)
{
    m_joined = other;
}

void Button::rebuildMaskedBitmap()
{
    // The copy comes first so the masked picture equals the bitmap when there is no valid mask
    // colour.
    m_maskedBitmap = m_bitmap;
    if (m_bitmap.isNull() || !m_maskColor.isValid()) return;
    // MaskInColor makes every pixel of the mask colour transparent.
    const QBitmap mask = m_bitmap.createMaskFromColor(m_maskColor, Qt::MaskInColor);
    m_maskedBitmap.setMask(mask);
}

QColor Button::LightenColor(const QColor &color, int d)
{
    // Each channel is shifted by d and clamped, so (250, 10, 100) with d = 25 gives (255, 35,
    // 125); alpha is not carried over.
    return QColor(qBound(0, color.red() + d, 255), qBound(0, color.green() + d, 255),
                  qBound(0, color.blue() + d, 255));
}

QColor Button::ResolveColor(quint32 winColor, const QPalette &palette)
{
    // With the high bit clear the low three bytes are red, green and blue in that order:
    // 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF. With it set, the low byte selects a
    // palette role below.
    if (!(winColor & 0x80000000u))
        return QColor(int(winColor & 0xFF), int((winColor >> 8) & 0xFF), int((winColor >> 16) & 0xFF));
    switch (winColor & 0xFF) {
    case 5:
        return palette.color(QPalette::Base); // window
    case 8:
        return palette.color(QPalette::Text); // window text
    case 15:
        return palette.color(QPalette::Button); // button face
    case 16:
        return palette.color(QPalette::Dark); // button shadow
    case 18:
        return palette.color(QPalette::ButtonText); // button text
    case 20:
        return palette.color(QPalette::Light); // 3D highlight
    case 21:
        return palette.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return palette.color(QPalette::Midlight); // 3D light
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Window);
    }
}

// ---- layout ----

QRect Button::innerRect() const
{
    // A 4-pixel border is kept free on every side; the drop-down strip is then taken off the
    // right.
    QRect r = rect().adjusted(4, 4, -4, -4);
    if (m_dropDown) r.setRight(r.right() - DropDownWidth);
    return r;
}

Button::Layout Button::layoutFace() const
{
    Layout out;
    // Inner rectangle as left, top, right, bottom (right and bottom exclusive).
    const QRect in = innerRect();
    // r and b are one past the last pixel, so r - l is the full width.
    const int l = in.left(), t = in.top(), r = in.left() + in.width(), b = in.top() + in.height();
    // Centres a span of size s: with l = 4, r = 96 and s = 20, (92 - 20) / 2 + 4 = 40.
    const auto cx = [&](int s) { return roundHalf((r - l - s) / 2.0 + l); };
    const auto cy = [&](int s) { return roundHalf((b - t - s) / 2.0 + t); };
    const int pw = m_pictureWidth, ph = m_pictureHeight;
    const bool pic = hasPicture();

    // Without a caption only the picture is placed, centred both ways; with neither, both
    // rectangles stay empty.
    if (m_caption.isEmpty()) {
        if (pic) out.picture = QRect(cx(pw), cy(ph), pw, ph);
        return out;
    }
    // The text is measured inside the inner rectangle, so long captions wrap to its width before
    // being centred.
    const QRect measured = fontMetrics().boundingRect(in, kTextFlags, m_caption);
    const int a = measured.width(), bh = measured.height();
    if (!pic) {
        out.caption = QRect(cx(a), cy(bh), a, bh);
        return out;
    }
    constexpr int gap = 4;
    switch (m_picturePosition) {
    case PictureLeft: {
        const int y = cy(ph);
        out.picture = QRect(y + 1, y, pw, ph);
        out.caption = QRect(out.picture.left() + pw + gap, cy(bh), a, bh);
        break;
    }
    case PictureRight: {
        // The caption, gap and picture together form one block centred horizontally, picture on
        // the right.
        const int left = roundHalf((in.width() - pw - a - gap) / 2.0 + l);
        out.caption = QRect(left, cy(bh), a, bh);
        out.picture = QRect(left + a + gap, cy(ph), pw, ph);
        break;
    }
    case PictureAbove: {
        // Picture, gap and caption form one block centred vertically, each part centred
        // horizontally on its own.
        const int top = roundHalf((in.height() - ph - bh - gap) / 2.0 + t);
        out.picture = QRect(cx(pw), top, pw, ph);
        out.caption = QRect(cx(a), top + ph + gap, a, bh);
        break;
    }
    default: { // below
        const int top = roundHalf((in.height() - ph - bh - gap) / 2.0 + t);
        out.caption = QRect(cx(a), top, a, bh);
        out.picture = QRect(cx(pw), top + bh + gap, pw, ph);
        break;
    }
    }
    return out;
}

QRect Button::captionRect() const
{
    // The whole layout is recomputed on each call; nothing is cached.
    return layoutFace().caption;
}

QRect Button::pictureRect() const
{
    return layoutFace().picture;
}

QSize Button::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QSize text = m_caption.isEmpty()
                           ? QSize(0, 0)
                           : fm.boundingRect(QRect(0, 0, 400, 400), kTextFlags, m_caption).size();
    int w = text.width(), h = text.height();
    if (hasPicture()) {
        // Stacked layouts add heights and take the wider of the two; side-by-side ones add widths.
        // The 4-pixel gap counts only when there is text.
        if (m_picturePosition == PictureAbove || m_picturePosition == PictureBelow) {
            w = qMax(w, m_pictureWidth);
            h += m_pictureHeight + (text.height() ? 4 : 0);
        } else {
            w += m_pictureWidth + (text.width() ? 4 : 0);
            h = qMax(h, m_pictureHeight);
        }
    }
    // Example: caption 40x14 with a 16x16 picture on the left gives 60x16, then 80x28 after
    // padding, which is above the 75x25 floor.
    w += 20 + (m_dropDown ? DropDownWidth : 0);
    h += 12;
    return QSize(qMax(w, 75), qMax(h, 25));
}

QSize Button::minimumSizeHint() const
{
    // Matches the minimum size set in the constructor.
    return QSize(10, 10);
}

// ---- painting ----

void Button::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background is painted first, then the drop-down strip, caption and picture on top.
    if (m_style == Gradient)
        paintGradient(p);
    else
        paintFlat(p);
    if (m_dropDown) paintDropDown(p);

    const Layout lay = layoutFace();
    if (!m_caption.isEmpty()) {
        const QPalette pal = palette();
        if (isEnabled()) {
            p.setPen(pal.color(QPalette::Active, QPalette::ButtonText));
            p.drawText(lay.caption, kTextFlags, m_caption);
        } else {
            // Embossed: highlight one pixel right and down, the shadow colour in place.
            p.setPen(pal.color(QPalette::Active, QPalette::Light));
            // Drawn first so the dark pass below covers it and only its offset edge stays visible.
            p.drawText(lay.caption.translated(1, 1), kTextFlags, m_caption);
            p.setPen(pal.color(QPalette::Active, QPalette::Dark));
            p.drawText(lay.caption, kTextFlags, m_caption);
        }
    }
    if (hasPicture()) paintPicture(p, lay.picture);
}

void Button::paintFlat(QPainter &p)
{
    const int w = width(), h = height();
    const QColor base = backColor();
    const bool hovered = m_mouseIn && isEnabled();
    const bool checkedToggle = m_checked && m_style == Toggle;
    // A press while enabled takes precedence over hover and checked state: a darkened face and a
    // lighter frame.
    if (m_mouseDown && isEnabled()) {
        p.fillRect(rect(), LightenColor(base, -15));
        p.setPen(LightenColor(base, 25));
        p.drawRect(0, 0, w - 1, h - 1);
        return;
    }
    int d = 0;
    // Hovered and checked together darken by 15; either one alone lightens by 25; neither leaves
    // the face plain.
    if (hovered && checkedToggle)
        d = -15;
    else if (hovered || checkedToggle)
        d = 25;
    p.fillRect(rect(), LightenColor(base, d));
    // Only the hover or checked look gets a frame and the two bottom lines.
    if (hovered || checkedToggle) {
        p.setPen(palette().color(QPalette::Active, QPalette::Dark));
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(LightenColor(base, 10));
        p.drawLine(1, h - 3, w - 2, h - 3);
        p.setPen(base);
        p.drawLine(1, h - 2, w - 2, h - 2);
    }
}

void Button::paintGradient(QPainter &p)
{
    const int w = width(), h = height();
    const QColor base = backColor();
    const QColor face = palette().color(QPalette::Active, QPalette::Button);
    const QColor light = LightenColor(face, 48);
    const QColor frame = palette().color(QPalette::Active, QPalette::Shadow);
    const bool hovered = m_mouseIn != 0;
    const bool pressed = m_mouseDown != 0;
    QColor corner;
    if (isEnabled()) {
        if (!pressed) {
            // Row i gets k - 50*i/h: with h = 20 the top row is +30 and the bottom -20, or +45 to
            // -5 under the pointer.
            const int k = hovered ? 45 : 30;
            for (int i = 0; i <= h; ++i) {
                p.setPen(LightenColor(base, roundHalf(k - i * 50.0 / h)));
                p.drawLine(0, i, w - 1, i);
            }
        } else {
            // While pressed the rows are painted from the bottom up, going from +30 at the bottom
            // to +5 at the top, above a darkened light colour.
            const QColor c = LightenColor(light, -32);
            for (int i = 0; i <= h; ++i) {
                p.setPen(LightenColor(c, roundHalf(30 - i * 25.0 / h)));
                p.drawLine(0, h - i, w - 1, h - i);
            }
        }
        p.setPen(frame);
        p.drawRect(0, 0, w - 1, h - 1);
        if (hovered || pressed || m_focus) {
            // The keyboard focus alone shows the blue highlight, the pointer the orange one.
            const QColor hc = (hovered || pressed) ? hoverColor() : pressedColor();
            p.setPen(hc);
            p.drawRect(1, 2, w - 3, h - 5);
            p.setPen(LightenColor(hc, -40));
            p.drawLine(2, h - 2, w - 3, h - 2);
            p.setPen(LightenColor(hc, 90));
            p.drawLine(2, 1, w - 3, 1);
            p.setPen(LightenColor(hc, 35));
            p.drawLine(1, 2, w - 2, 2);
            p.setPen(LightenColor(hc, 20));
            p.drawLine(2, 3, 2, h - 4);
            p.drawLine(w - 3, 3, w - 3, h - 4);
            p.setPen(hc);
            p.drawPoint(3, h - 4);
            p.drawPoint(w - 4, h - 4);
            p.setPen(LightenColor(hc, 35));
            p.drawPoint(w - 4, 3);
            p.drawPoint(3, 3);
        }
        corner = LightenColor(frame, 60);
    } else {
        // Disabled: a flat fill and frame derived from the light colour, with no gradient or
        // highlight.
        p.fillRect(rect(), LightenColor(light, -24));
        p.setPen(LightenColor(light, -84));
        p.drawRect(0, 0, w - 1, h - 1);
        corner = LightenColor(light, -72);
    }
    // Rounded corners: the corner squares take the dialog colour, a pixel inside closes the curve.
    const QColor around = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : face;
    p.fillRect(0, 0, 2, 2, around);
    p.fillRect(w - 2, 0, 2, 2, around);
    p.fillRect(0, h - 2, 2, 2, around);
    p.fillRect(w - 2, h - 2, 2, 2, around);
    p.setPen(corner);
    p.drawPoint(1, 1);
    p.drawPoint(1, h - 2);
    p.drawPoint(w - 2, 1);
    p.drawPoint(w - 2, h - 2);
}

void Button::paintDropDown(QPainter &p)
{
    // Left edge of the drop-down strip; mousePressEvent uses the same x to decide whether a press
    // hit the strip.
    const int x = width() - DropDownWidth - 4;
    const bool lit = (m_mouseIn || (m_checked && m_style == Toggle)) && isEnabled();
    if (lit) {
        p.setPen(palette().color(QPalette::Active, QPalette::Dark));
        p.drawLine(x, 3, x, height() - 4);
    }
    // The arrow is centred in the strip between x and the right edge, and vertically in the whole
    // button.
    const int cx = x + (width() - x) / 2;
    const int cy = height() / 2;
    QPolygon arrow;
    arrow << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
    p.save();
    // Antialiasing is switched off inside save/restore so the small triangle has hard pixel edges
    // and the painter's other settings are left as they were.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor c = isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                                 : palette().color(QPalette::Active, QPalette::Dark);
    p.setPen(c);
    p.setBrush(c);
    p.drawPolygon(arrow);
    p.restore();
}

void Button::paintPicture(QPainter &p, QRect r)
{
    if (r.isEmpty()) return;
    const bool hovered = m_mouseIn != 0;
    // A press shifts the picture one pixel down-right; hover with a shadow lifts it one pixel
    // up-left.
    if (m_mouseDown)
        r.translate(1, 1);
    else if (hovered && m_showShadow && m_style != Gradient && !m_checked)
        r.translate(-1, -1);
    if (!isEnabled()) {
        // A bitmap picture is wrapped in an icon so both kinds get the Disabled rendering at the
        // screen's pixel ratio.
        const QIcon icon = m_icon.isNull() ? QIcon(m_maskedBitmap) : m_icon;
        p.drawPixmap(r, icon.pixmap(r.size(), devicePixelRatioF(), QIcon::Disabled));
        return;
    }
    if (!m_maskedBitmap.isNull()) {
        if (m_showShadow && hovered && !m_mouseDown && !m_checked) {
            // The shadow is the picture's shape in grey, one pixel right and down.
            QPixmap shadow(m_maskedBitmap.size());
            shadow.fill(Qt::transparent);
            QPainter sp(&shadow);
            sp.drawPixmap(0, 0, m_maskedBitmap);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), QColor(128, 128, 128, 170));
            sp.end();
            // The shadow is placed one pixel right and down of the lifted picture, which puts it
            // where the picture sits at rest.
            p.drawPixmap(r.translated(1, 1), shadow);
        }
        p.drawPixmap(r, m_maskedBitmap);
        return;
    }
    // An icon is drawn only when no bitmap is present, as setPicture keeps just one of the two.
    if (!m_icon.isNull()) m_icon.paint(&p, r);
}

// ---- pointer, keys, focus ----

bool Button::pointerOver(const QWidget *w) const
{
    // Checks the live cursor position, not the last event, so it holds even when leave events were
    // lost; hidden or null widgets count as not under the pointer.
    return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(QCursor::pos()));
}

void Button::pointerEntered(Qt::MouseButtons buttons)
{
    // Entering with the left button still held resumes the pressed look, so a drag out and back in
    // can still end in a click.
    m_mouseDown = (buttons & Qt::LeftButton) ? 1 : 0;
    setMouseIn(1);
    emit mouseEntered();
    allowToolTip();
    update();
}

void Button::pointerLeft()
{
    // Leaving onto the joined button keeps this one's hover flag set as well.
    if (m_joined && pointerOver(m_joined)) {
        // Onto the other half of the same control: both stay lit, the tip is the other's now.
        hideToolTip();
        // Set directly rather than through setMouseIn, which would mirror the state back onto this
        // button.
        m_joined->m_mouseIn = 1;
        m_joined->allowToolTip();
        m_joined->update();
        return;
    }
    // Otherwise both halves go dark and the press is dropped, so a release outside does not click.
    if (m_joined) m_joined->setMouseIn(0);
    m_mouseIn = 0;
    m_mouseDown = 0;
    hideToolTip();
    update();
    emit mouseLeft();
}

void Button::enterEvent(QEnterEvent *e)
{
    // Guarded because mouseMoveEvent may already have handled the crossing.
    if (!m_mouseIn) pointerEntered(QApplication::mouseButtons());
    QWidget::enterEvent(e);
}

void Button::leaveEvent(QEvent *e)
{
    if (m_mouseIn) pointerLeft();
    QWidget::leaveEvent(e);
}

void Button::mouseMoveEvent(QMouseEvent *e)
{
    // Move events catch the crossing too, so hover also follows the pointer when an enter or leave
    // event does not arrive.
    const bool inside = rect().contains(e->position().toPoint());
    if (!m_mouseIn && inside)
        pointerEntered(e->buttons());
    else if (m_mouseIn && !inside)
        pointerLeft();
    QWidget::mouseMoveEvent(e);
}

void Button::mousePressEvent(QMouseEvent *e)
{
    hideToolTip();
    if (e->button() == Qt::LeftButton) {
        m_mouseDown = 1;
        m_pressing = true;
        // Decides now which signal the matching release will emit.
        m_pressInDropDown = m_dropDown && e->position().x() >= width() - DropDownWidth - 4;
        update();
    }
    QWidget::mousePressEvent(e);
}

void Button::mouseReleaseEvent(QMouseEvent *e)
{
    // Read before release() clears it: leaving, losing focus or hiding during the press clears the
    // flag, and then the release is not a click.
    const bool wasDown = m_mouseDown != 0;
    if (e->button() == Qt::LeftButton) m_pressing = false;
    release(e->button() == Qt::LeftButton && wasDown, e->position().toPoint(), false);
    QWidget::mouseReleaseEvent(e);
}

void Button::release(bool left, const QPoint &pos, bool fromKeyboard)
{
    m_mouseDown = 0;
    bool click = false;
    // A mouse release must land inside the button; a keyboard release passes an empty point and
    // skips that check.
    if (left && (fromKeyboard || rect().contains(pos))) {
        // Toggle buttons flip before clicked is emitted, so handlers already see the new checked
        // state.
        if (m_style == Toggle) setChecked(!m_checked);
        // Hover is reread from the cursor, since the pointer may have moved away while the button
        // was held.
        const int in = pointerOver(this) ? 1 : 0;
        m_mouseIn = in;
        if (m_joined) m_joined->setMouseIn(in);
        click = true;
    }
    update();
    // Restarting the timer brings back a tip that the press hid.
    if (!m_tipText.isEmpty()) m_tipTimer.start();
    if (click) {
        // A press on the strip followed by a release anywhere inside emits dropDownClicked; the
        // keyboard never does.
        const bool dropDown = m_pressInDropDown && !fromKeyboard;
        m_pressInDropDown = false;
        if (dropDown)
            emit dropDownClicked();
        else
            emit clicked();
    }
}

void Button::keyPressEvent(QKeyEvent *e)
{
    // keyDown is emitted for every key, before any handling below.
    emit keyDown(e->key(), e->modifiers());
    // Auto-repeat and a space already held are ignored, so holding space arms the press once.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && !m_spaceDown) {
        m_spaceDown = true;
        m_mouseDown = 1;
        m_mouseIn = 1;
        update();
        return;
    }
    if (m_dropDown &&
        ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4)) {
        emit dropDownClicked();
        return;
    }
    // Space presses that were not handled above are swallowed rather than passed to QWidget.
    if (e->key() == Qt::Key_Space) return;
    QWidget::keyPressEvent(e);
}

void Button::keyReleaseEvent(QKeyEvent *e)
{
    emit keyUp(e->key(), e->modifiers());
    // Only a space whose press was seen here releases the button, so a space pressed elsewhere
    // does not click.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        m_mouseIn = 0;
        // Hover is cleared first, then release() rereads it from the cursor when a click happens.
        release(true, QPoint(), true);
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void Button::focusInEvent(QFocusEvent *e)
{
    // A click on a window that is not active yet gives the focus between the press and the
    // release: the press stands, or the first click after a message box would do nothing.
    if (!m_pressing) {
        // Without a press in progress, gaining focus starts from a plain face.
        m_mouseIn = 0;
        m_mouseDown = 0;
    }
    m_focus = true;
    update();
    QWidget::focusInEvent(e);
}

void Button::focusOutEvent(QFocusEvent *e)
{
    m_focus = false;
    m_mouseDown = 0;
    m_mouseIn = 0;
    // Clearing m_spaceDown means a space released after focus is lost does not click.
    m_spaceDown = false;
    m_pressing = false;
    // The next tick finds the pointer gone and takes a shown tip away.
    m_tipTimer.start();
    update();
    QWidget::focusOutEvent(e);
}

void Button::hideEvent(QHideEvent *e)
{
    // Hiding clears every pointer state so the button does not reappear lit or pressed.
    hideToolTip();
    m_mouseIn = 0;
    m_mouseDown = 0;
    m_pressing = false;
    QWidget::hideEvent(e);
}

bool Button::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ToolTip:
        return true; // the tip is shown by the button's own timer, in the program's tooltip window
    case QEvent::Shortcut: {
        auto *se = static_cast<QShortcutEvent *>(e);
        // The Alt shortcut emits clicked directly, without passing through release().
        if (se->shortcutId() == m_shortcutId && isEnabled()) {
            emit clicked();
            return true;
        }
        break;
    }
    case QEvent::EnabledChange:
        // Disabling drops hover and press and hides the tip; any enabled change repaints.
        if (!isEnabled()) {
            m_mouseIn = 0;
            m_mouseDown = 0;
            m_pressing = false;
            hideToolTip();
        }
        update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// ---- tool tip ----

void Button::allowToolTip()
{
    // Arms only when the timer is idle, so repeated enter events do not restart a pending tip.
    if (!m_tipTimer.isActive() && !toolTip().isEmpty()) armToolTip(toolTip());
}

void Button::armToolTip(const QString &text)
{
    m_tipText = text;
    // Empty text stops the timer; otherwise the tip appears on the next 50 ms tick.
    if (text.isEmpty())
        m_tipTimer.stop();
    else
        m_tipTimer.start();
}

void Button::onToolTipTick()
{
    // A dialog opened from this window (or a window that closed under the pointer) keeps the leave
    // event from ever arriving: the tick itself sees that the button no longer has the pointer.
    const QWidget *modal = QApplication::activeModalWidget();
    // A modal window other than this button's own window and not containing it counts as covering
    // the button.
    const bool blocked = modal && modal != window() && !modal->isAncestorOf(this);
    const bool pointerHere = m_mouseIn && isVisible() && isEnabled() && !blocked && pointerOver(this);
    if (!pointerHere) {
        // The hover look goes too, unless the pointer went on to the other half of the control.
        if (m_mouseIn && (blocked || !(m_joined && pointerOver(m_joined)))) {
            m_mouseIn = 0;
            m_mouseDown = 0;
            update();
        }
        hideToolTip();
        return;
    }
    // The timer keeps running while the tip is shown, so that the checks above go on.
    if (!frmTooltip::isLoaded() || frmTooltip::owner() != this)
        frmTooltip::showTip(m_tipText, QCursor::pos(), this);
}

void Button::hideToolTip()
{
    // Stopping the timer ends the polling until allowToolTip, armToolTip or release starts it
    // again.
    m_tipTimer.stop();
    frmTooltip::hideTip(this);
}
