#pragma once
// fClipPicture "Заполнение палитры из рисунка": a picture loaded from a file or pasted from the
// clipboard; pressing or dragging over it shows the colour under the pointer, releasing stores it
// in the chosen palette under a name the user types.

#include "palettepicture.h"

#include <QDialog>
#include <functional>

class Button;
class QComboBox;
class QLabel;

namespace scene
{
class Workspace;
}

class fClipPicture : public QDialog
{
    Q_OBJECT

public:
    explicit fClipPicture(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Shows a picture file at its own size; a file that cannot be read is reported and leaves the
    // picture as it was.
    bool LoadPicture(const QString &path);
    // The file dialog "Загрузка рисунка"; cancelling does nothing.
    void ChooseFile();
    // Shows the clipboard's bitmap, or reports that there is none.
    bool PastePicture();
    bool ShowPicture(const QImage &image);
    const QImage &picture() const { return m_shown; }

    // Pressing or dragging over the picture (its own coordinates): the colour under the pointer.
    bool PickAt(QPoint pos);
    std::optional<catalogue::RgbValue> pickedColor() const { return m_picked; }
    // Releasing: stores the picked colour under a name asked from the user.
    void SaveColor();

    // Asks for a colour name (title, proposal); nothing when the user cancels.
    using AskName = std::function<std::optional<QString>(const QString &title, const QString &proposal)>;
    void setAskName(AskName ask) { m_askName = std::move(ask); }
    const catalogue::PaletteFromPicture &names() const { return m_names; }

    QComboBox *cPalette = nullptr;
    Button *fbLoad = nullptr;
    Button *fbPaste = nullptr;
    QLabel *lColor = nullptr;
    QLabel *Image1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void error(const QString &text);
    void fitWindow();

    QImage m_shown;
    std::optional<catalogue::RgbValue> m_picked;
    catalogue::PaletteFromPicture m_names;
    AskName m_askName;
};
