/*
 * Joins an XMaketEditor to a design window: a plain QObject child of the window finds the window's
 * file combo, name, height and status widgets by object name, adds a colour grid to the frXProp
 * frame, and keeps editor and widgets in step. AttachXMaketSection makes it once per window;
 * OpenXMaket and StoreXMaket find it again by object name among the window's direct children and
 * do nothing, or return false, when it is absent. Loading a model or choosing a file redraws the
 * mesh in the window's scene, refills the grid and shows the extents; storing copies the fields
 * back into the editor before it saves.
 */
#include "xmaketsection.h"

#include "digit.h"
#include "fdesign.h"
#include "scene.h"
#include "workspace.h"
#include "xmaket.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app
{

namespace
{

// Lives as a child of the window; the window's own widgets are found by their names.
class XMaketSection : public QObject
{
public:
    // The window is the QObject parent, so the section is deleted with it; the editor takes the
    // scene's database and the session's BasePath.
    explicit XMaketSection(scene::fDesign *w)
        : QObject(w), m_w(w), m_editor(w->scene().workspace().database(), w->scene().session().BasePath)
    {
        setObjectName(QStringLiteral("xMaketSection"));
        // Any of these lookups may give null, and each use below checks for it.
        m_files = w->findChild<QComboBox *>(QStringLiteral("cbXFiles"));
        m_name = w->findChild<QLineEdit *>(QStringLiteral("tXName"));
        m_height = w->findChild<Digit *>(QStringLiteral("dXPHeight"));
        m_status = w->findChild<QLabel *>(QStringLiteral("name"));
        auto *frame = w->findChild<QWidget *>(QStringLiteral("frXProp"));
        auto *box = frame ? qobject_cast<QVBoxLayout *>(frame->layout()) : nullptr;
        m_grid = new QTableWidget(0, 3, frame);
        m_grid->setObjectName(QStringLiteral("TDBx"));
        m_grid->setHorizontalHeaderLabels(
            {QStringLiteral("Цвет"), QStringLiteral("RGB"), QStringLiteral("Именованный цвет")});
        m_grid->verticalHeader()->setVisible(false);
        m_grid->horizontalHeader()->setStretchLastSection(true);
        m_grid->setColumnWidth(0, 40);
        m_grid->setColumnWidth(1, 110);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setMinimumHeight(160);
        // The grid goes before the frame's last layout item with stretch 1; with four items it is
        // inserted at index 3.
        if (box) box->insertWidget(box->count() - 1, m_grid, 1);
        // An index of -1 (empty combo) passes an empty entry.
        if (m_files)
            connect(m_files, &QComboBox::currentIndexChanged, this,
                    [this](int i) { chooseEntry(i < 0 ? QString() : m_files->itemText(i)); });
    }

    void open(int model)
    {
        m_editor.loadMaket(model);
        {
            // Blocking signals keeps setting the combo from running chooseEntry on the model just
            // loaded.
            const QSignalBlocker b1(m_files);
            // findText gives -1 when the entry is not listed, and the first file is selected
            // instead.
            if (m_files) m_files->setCurrentIndex(std::max(0, m_files->findText(m_editor.Entry)));
        }
        if (m_name) {
            // A stored model's name is the user's: choosing another file keeps it.
            m_name->setText(m_editor.Name);
        }
        if (m_height) m_height->setValue(m_editor.PlaceHeightCm);
        show();
        // The title names the model only when the editor has a mesh.
        if (m_editor.HasMesh)
            m_w->setWindowTitle(QStringLiteral("Редактирование макетов X: ") + m_editor.Name);
    }

    bool store()
    {
        // Fields are copied into the editor before saving; a missing widget leaves the editor's
        // value unchanged.
        if (m_name) m_editor.Name = m_name->text();
        if (m_height) m_editor.PlaceHeightCm = m_height->value();
        if (m_files) m_editor.Entry = m_files->currentText();
        // On a fault the focus goes to the field concerned; Failed returns false without moving
        // focus.
        switch (m_editor.save()) {
        case geometry::XMaketEditor::SaveFault::None:
            return true;
        case geometry::XMaketEditor::SaveFault::NoFile:
        case geometry::XMaketEditor::SaveFault::FileNotFound:
            if (m_files) m_files->setFocus();
            return false;
        case geometry::XMaketEditor::SaveFault::NoName:
            if (m_name) m_name->setFocus();
            return false;
        case geometry::XMaketEditor::SaveFault::Failed:
            break;
        }
        return false;
    }

private:
    void chooseEntry(const QString &entry)
    {
        m_editor.chooseEntry(entry);
        show();
    }

    // The mesh in the views, the grid of its colours and its extents.
    void show()
    {
        m_editor.showIn(m_w->scene());
        fillGrid();
        if (m_status) m_status->setText(m_editor.extentsText());
        m_w->OptimalFit(true);
    }

    void fillGrid()
    {
        const std::vector<geometry::XNamedColorEntry> named =
            geometry::XNamedColorList(m_w->scene().workspace().database());
        // Clearing to zero rows first drops the old rows and their colour combos before the new
        // count is set.
        m_grid->setRowCount(0);
        m_grid->setRowCount(int(m_editor.Colors.size()));
        for (int row = 0; row < int(m_editor.Colors.size()); ++row) {
            const geometry::XFileColor &c = m_editor.Colors[size_t(row)];
            const auto v = quint32(c.Rgb);
            auto *swatch = new QTableWidgetItem;
            // The low byte is red, the next green, then blue: Rgb 0x0000FF shows as QColor(255, 0,
            // 0).
            swatch->setBackground(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
            swatch->setToolTip(QStringLiteral("Граней: %1").arg(c.FaceCount));
            m_grid->setItem(row, 0, swatch);
            m_grid->setItem(row, 1, new QTableWidgetItem(c.rgbText()));
            auto *chooser = new QComboBox(m_grid);
            chooser->setObjectName(QStringLiteral("lstNamedColor%1").arg(row));
            for (const geometry::XNamedColorEntry &n : named)
                chooser->addItem(n.Name, n.Nr);
            // An unlisted named colour selects the first item; this happens before the connect
            // below, so filling the grid writes nothing to the editor.
            chooser->setCurrentIndex(std::max(0, chooser->findData(c.NamedColor)));
            // row is captured by value, so each combo writes only its own file colour.
            connect(chooser, &QComboBox::currentIndexChanged, this, [this, row, chooser](int) {
                m_editor.setNamedColor(row, chooser->currentData().toInt());
            });
            m_grid->setCellWidget(row, 2, chooser);
        }
    }

    scene::fDesign *m_w;
    geometry::XMaketEditor m_editor;
    QComboBox *m_files = nullptr;
    QLineEdit *m_name = nullptr;
    Digit *m_height = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_grid = nullptr;
};

XMaketSection *sectionOf(scene::fDesign *window)
{
    // Only direct children are searched, by the object name set in the constructor.
    return window ? window->findChild<XMaketSection *>(QStringLiteral("xMaketSection"),
                                                       Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void AttachXMaketSection(scene::fDesign *window)
{
    // Nothing is attached without a window, a second time, or when the scene has no workspace,
    // whose database the constructor reads.
    if (!window || sectionOf(window) || !window->scene().hasWorkspace()) return;
    new XMaketSection(window);
}

void OpenXMaket(scene::fDesign *window, int model)
{
    if (XMaketSection *s = sectionOf(window)) s->open(model);
}

bool StoreXMaket(scene::fDesign *window)
{
    XMaketSection *s = sectionOf(window);
    // Also false when no section is attached to the window.
    return s && s->store();
}

} // namespace app
