/*
 * Fills a palette from a picture. A file (ChooseFile, then LoadPicture) or the clipboard (the
 * paste button or Shift+Insert) goes through ShowPicture, which scales the image to what
 * FitPicture allows and resizes and centres the dialog. The event filter on Image1 turns a press
 * or a drag into PickAt on the shown image and a release into SaveColor. SaveColor asks for a name
 * through m_askName and stores the colour through m_names into the palette chosen in cPalette.
 */
#include "fclippicture.h"

#include "button.h"
#include "dberror.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

using namespace catalogue;

fClipPicture::fClipPicture(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fClipPicture"));
    setWindowTitle(QStringLiteral("Заполнение палитры из рисунка"));
    cPalette = new QComboBox(this);
    cPalette->setObjectName(QStringLiteral("cPalette"));
    cPalette->setToolTip(QStringLiteral("Палитра"));
    fbLoad = new Button(QStringLiteral("..."), this);
    fbLoad->setObjectName(QStringLiteral("fbLoad"));
    fbLoad->setToolTip(QStringLiteral("Загрузить рисунок"));
    fbPaste = new Button(QStringLiteral("Вставить"), this);
    fbPaste->setObjectName(QStringLiteral("fbPaste"));
    fbPaste->setToolTip(QStringLiteral("Вставить рисунок из буфера обмена"));
    lColor = new QLabel(this);
    lColor->setObjectName(QStringLiteral("lColor"));
    lColor->setAutoFillBackground(true);
    lColor->setMinimumWidth(90);
    lColor->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::CrossCursor);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events on the picture label are handled in eventFilter below instead of by the label.
    Image1->installEventFilter(this);
    for (Button *b : {fbLoad, fbPaste})
        b->setMinimumSize(70, 24);

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Палитра"), this));
    header->addWidget(cPalette, 1);
    header->addWidget(fbLoad);
    header->addWidget(fbPaste);
    header->addWidget(lColor);
    auto *top = new QVBoxLayout(this);
    top->addLayout(header);
    top->addWidget(Image1, 1);

    try {
        // Each palette's Nr is kept as item data, which SaveColor reads back.
        for (const PaletteRec &p : PalettesInTableOrder(m_workspace.database()))
            cPalette->addItem(p.Name, p.Nr);
    } catch (const db::DbError &e) {
        error(e.message());
    }
    // With no palettes the index stays -1, and SaveColor then reports "Выберите палитру".
    if (cPalette->count() > 0) cPalette->setCurrentIndex(0);

    // The default name prompt is an input dialog. A cancel gives nullopt, and SaveColor then
    // stores nothing. setAskName can replace it.
    m_askName = [this](const QString &title, const QString &proposal) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, QStringLiteral("Введите наименование"),
                                                   QLineEdit::Normal, proposal, &ok);
        if (!ok) return std::nullopt;
        return text;
    };
    connect(fbLoad, &Button::clicked, this, &fClipPicture::ChooseFile);
    connect(fbPaste, &Button::clicked, this, [this] { PastePicture(); });
    resize(Twips(7275), Twips(1500) + 60);
}

void fClipPicture::error(const QString &text)
{
    app::ShowMsg(text, app::IconCritical, app::ButtonsOk, windowTitle());
}

void fClipPicture::ChooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Загрузка рисунка"), QString(),
        QStringLiteral("All Picture files (*.bmp *.dib *.gif *.jpg *.jpeg *.png);;Bitmaps (*.bmp *.dib);;"
                       "GIF Images (*.gif);;JPEG Images (*.jpg *.jpeg);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    LoadPicture(path);
}

bool fClipPicture::LoadPicture(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    // An unreadable file gives a null image, which is reported with the reader's own error while
    // m_shown stays as it was.
    if (image.isNull()) {
        error(QStringLiteral("Не удалось загрузить рисунок ") + path + QStringLiteral(": ") +
              reader.errorString());
        setUpdatesEnabled(true);
        return false;
    }
    return ShowPicture(image);
}

bool fClipPicture::PastePicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Anything other than image data on the clipboard gives a null image and is reported.
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        error(QStringLiteral("В буфере обмена нет рисунка"));
        return false;
    }
    return ShowPicture(image);
}

bool fClipPicture::ShowPicture(const QImage &image)
{
    if (image.isNull()) return false;
    setUpdatesEnabled(false);
    // The fixed rectangle is used only when the dialog is on no screen.
    const QRect screenRect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    // Window decoration size plus a 24-pixel margin, which FitPicture adds around the picture.
    const QSize frame = frameGeometry().size() - geometry().size() + QSize(24, 24);
    // Before the first layout the label's top is still 0, so a 40-pixel header height is assumed.
    const int top = Image1->geometry().top() > 0 ? Image1->geometry().top() : 40;
    const PictureFit fit = FitPicture(image.size(), frame, top, screenRect.size());
    // The image is rescaled only when FitPicture changed its size, and without keeping the aspect
    // ratio. Label coordinates then map straight onto m_shown pixels, because the label aligns it
    // top-left.
    m_shown = fit.picture == image.size()
                  ? image
                  : image.scaled(fit.picture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(m_shown));
    // fit.window includes the decorations, but resize takes the inner size, so they are subtracted
    // here.
    resize(fit.window - (frameGeometry().size() - geometry().size()));
    move(screenRect.left() + (screenRect.width() - fit.window.width()) / 2,
         screenRect.top() + (screenRect.height() - fit.window.height()) / 2);
    setUpdatesEnabled(true);
    return true;
}

bool fClipPicture::PickAt(QPoint pos)
{
    // PixelColor gives nothing outside the shown image; the previous pick and label then stay
    // unchanged.
    const std::optional<RgbValue> color = PixelColor(m_shown, pos);
    if (!color) return false;
    m_picked = color;
    QPalette pal = lColor->palette();
    pal.setColor(QPalette::Window, ToQColor(*color));
    // The inverted colour keeps the RGB text readable on any background.
    pal.setColor(QPalette::WindowText, ToQColor(InvertedColor(*color)));
    lColor->setPalette(pal);
    lColor->setText(RgbText(*color));
    return true;
}

void fClipPicture::SaveColor()
{
    if (!m_picked) return;
    // currentData is the palette Nr. -1 means no palette is selected.
    const int palette = cPalette->currentIndex() >= 0 ? cPalette->currentData().toInt() : -1;
    if (palette < 0) {
        error(QStringLiteral("Выберите палитру"));
        return;
    }
    // The name proposal comes from m_names. Without an asker nothing is saved.
    const std::optional<QString> typed =
        m_askName
            ? m_askName(QStringLiteral("Сохранение в палитре ") + cPalette->currentText(), m_names.proposal())
            : std::nullopt;
    if (!typed) return;
    try {
        const PaletteFromPicture::Outcome outcome =
            m_names.Save(m_workspace.database(), palette, *typed, *m_picked, [this] {
                return app::ShowMsg(QStringLiteral("Цвет с таким наименованием уже существует в выбранной "
                                                   "палитре. Заменить его ?"),
                                    app::IconQuestion, app::ButtonsYesNoCancel,
                                    windowTitle()) == app::ResultFirst;
            });
        // Any other outcome is stored silently.
        if (outcome == PaletteFromPicture::Outcome::EmptyName)
            error(QStringLiteral("Для сохранения необходимо ввести название цвета"));
        else if (outcome == PaletteFromPicture::Outcome::NoPalette)
            error(QStringLiteral("Выберите палитру"));
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка UpdateTable palcolor"));
    }
}

bool fClipPicture::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Image1) {
        // A press, or a move with any button held, picks a colour; plain hovering does nothing.
        // Both events are consumed.
        if (e->type() == QEvent::MouseButtonPress ||
            (e->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(e)->buttons() != Qt::NoButton)) {
            PickAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        }
        // Every release saves the colour, so each drag ends with one name prompt.
        if (e->type() == QEvent::MouseButtonRelease) {
            SaveColor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void fClipPicture::keyPressEvent(QKeyEvent *e)
{
    // Shift+Insert pastes like the paste button.
    if (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier)) {
        PastePicture();
        return;
    }
    QDialog::keyPressEvent(e);
}
