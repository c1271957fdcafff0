#pragma once
// The picture button of every window: draws its own face (flat, gradient or toggle look) with
// hover, pressed, focus and checked states, a caption and/or a picture with a shadow, an optional
// drop-down half, and shows its tool tip in the program's tooltip window.

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class Button : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int PictureWidth READ pictureWidth WRITE setPictureWidth)
    Q_PROPERTY(int PictureHeight READ pictureHeight WRITE setPictureHeight)
    Q_PROPERTY(int PicturePosition READ picturePosition WRITE setPicturePosition)
    Q_PROPERTY(int Style READ style WRITE setStyle)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool ShowShadow READ showShadow WRITE setShowShadow)
    Q_PROPERTY(bool DropDown READ hasDropDown WRITE setDropDown)

public:
    enum Look { Flat = 0, Gradient = 3, Toggle = 4 };
    enum PicturePlace { PictureAbove = 0, PictureLeft = 1, PictureRight = 2, PictureBelow = 3 };
    static constexpr int DropDownWidth = 14;

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &caption, QWidget *parent = nullptr);
    ~Button() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The access key taken from the caption ("&" marks it, "&&" is a literal "&"); null when none.
    QChar accessKey() const { return m_accessKey; }
    static QChar accessKeyOf(const QString &caption);

    // A bitmap picture (drawn with MaskColor transparent) or an icon (drawn scaled).
    void setPicture(const QPixmap &bitmap);
    void setPicture(const QIcon &icon);
    void clearPicture();
    bool hasPicture() const { return !m_bitmap.isNull() || !m_icon.isNull(); }
    int pictureWidth() const { return m_pictureWidth; }
    void setPictureWidth(int w);
    int pictureHeight() const { return m_pictureHeight; }
    void setPictureHeight(int h);
    int picturePosition() const { return m_picturePosition; }
    void setPicturePosition(int position);

    int style() const { return m_style; }
    void setStyle(int style);
    QColor backColor() const;
    void setBackColor(const QColor &color);
    QColor xpColorHover() const { return m_hoverColor; }
    void setXPColorHover(const QColor &c);
    QColor xpColorPressed() const { return m_pressedColor; }
    void setXPColorPressed(const QColor &c);
    bool xpDefaultColors() const { return m_xpDefaultColors; }
    void setXPDefaultColors(bool on);
    QColor maskColor() const { return m_maskColor; }
    void setMaskColor(const QColor &c);
    int useMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(int v) { m_useMaskColor = v; }
    bool showShadow() const { return m_showShadow; }
    void setShowShadow(bool on);
    bool hasDropDown() const { return m_dropDown; }
    void setDropDown(bool on);

    bool isChecked() const { return m_checked; }
    void setChecked(bool on);
    int mouseIn() const { return m_mouseIn; }
    void setMouseIn(int in);
    int mouseDown() const { return m_mouseDown; }
    void setMouseDown(int down);
    bool hasFocusFlag() const { return m_focus; }

    bool enabledCtrl() const { return isEnabled(); }
    void setEnabledCtrl(bool on);

    // Another button that forms one control with this one (hover moves between them).
    Button *joinedControl() const { return m_joined; }
    void setJoinedControl(Button *other);

    // Arms the tool tip when its timer is off and the button has a tool-tip text.
    void allowToolTip();
    bool toolTipTimerActive() const { return m_tipTimer.isActive(); }

    // Layout of the face as painted (for the window that places things beside it, and tests).
    QRect innerRect() const;
    QRect captionRect() const;
    QRect pictureRect() const;
    // The colours a face is painted with.
    QColor hoverColor() const;
    QColor pressedColor() const;

    // Adds d to each of red, green and blue, clamped to 0..255.
    static QColor LightenColor(const QColor &color, int d);
    // A stored colour: RGB with red in the low byte, or a system colour when the top bit is set.
    static QColor ResolveColor(quint32 winColor, const QPalette &palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();
    void dropDownClicked();
    void checkedChanged(bool checked);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void mouseEntered();
    void mouseLeft();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    struct Layout {
        QRect caption;
        QRect picture;
    };
    Layout layoutFace() const;
    void paintFlat(class QPainter &p);
    void paintGradient(QPainter &p);
    void paintPicture(QPainter &p, QRect r);
    void paintDropDown(QPainter &p);
    void pointerEntered(Qt::MouseButtons buttons);
    void pointerLeft();
    void release(bool left, const QPoint &pos, bool fromKeyboard);
    void armToolTip(const QString &text);
    void onToolTipTick();
    void hideToolTip();
    void rebuildMaskedBitmap();
    void updateShortcut();
    bool pointerOver(const QWidget *w) const;

    QString m_caption;
    QChar m_accessKey;
    int m_shortcutId = 0;
    QPixmap m_bitmap;
    QPixmap m_maskedBitmap;
    QIcon m_icon;
    int m_pictureWidth = 32;
    int m_pictureHeight = 32;
    int m_picturePosition = PictureLeft;
    int m_style = Flat;
    QColor m_backColor; // invalid: the system button face
    QColor m_hoverColor;
    QColor m_pressedColor;
    bool m_xpDefaultColors = true;
    QColor m_maskColor = QColor(255, 255, 255);
    int m_useMaskColor = 0;
    bool m_showShadow = true;
    bool m_dropDown = false;

    bool m_checked = false;
    int m_mouseIn = 0;
    int m_mouseDown = 0;
    bool m_focus = false;
    bool m_pressInDropDown = false;
    bool m_spaceDown = false;
    bool m_pressing = false; // the left button went down on the button and is not yet released
    QPointer<Button> m_joined;

    QTimer m_tipTimer;
    QString m_tipText;
};
