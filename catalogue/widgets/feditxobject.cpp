/*
 * Properties dialog for one object's named colours. SetEdit reads an XObjectColors record for the
 * object and retitles the window with its caption. It builds a label and a material button for
 * each row, or shows the record's empty text when there are no rows. Each material pick goes
 * straight through ChooseXMaterial into the matching row of m_edit and offers storing defaults. OK
 * applies the whole record to the scene, the defaults button stores it, and any std::exception is
 * shown in a message box while the dialog stays open.
 */
#include "feditxobject.h"

#include "button.h"
#include "materialbutton.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

fEditXObject::fEditXObject(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fEditXObject"));
    setWindowTitle(QStringLiteral("Свойства"));
    setModal(true);

    m_rows = new QWidget(this);
    lEmpty = new QLabel(this);
    lEmpty->setObjectName(QStringLiteral("lEmpty"));
    lEmpty->setWordWrap(true);
    lEmpty->setVisible(false);

    fbDefaColor = new Button(QStringLiteral("Сделать материалами по умолчанию"), this);
    fbDefaColor->setObjectName(QStringLiteral("fbDefaColor"));
    fbDefaColor->setVisible(false);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cOK->setMinimumSize(90, 28);
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    cCancel->setMinimumSize(90, 28);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbDefaColor);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_rows, 1);
    top->addWidget(lEmpty);
    top->addLayout(buttons);
    resize(460, 120);

    connect(cOK, &Button::clicked, this, &fEditXObject::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    connect(fbDefaColor, &Button::clicked, this, &fEditXObject::storeDefaults);
}

bool fEditXObject::SetEdit(int record)
{
    try {
        m_edit = catalogue::ReadXObjectColors(m_scene, record);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return false;
    }
    setWindowTitle(m_edit.caption);
    // The grid is built on m_rows only after the read succeeds, so a failed read leaves the window
    // without rows.
    auto *grid = new QGridLayout(m_rows);
    grid->setColumnStretch(1, 1);
    for (size_t i = 0; i < m_edit.rows.size(); ++i) {
        const catalogue::XObjectColorRow &row = m_edit.rows[i];
        auto *name = new QLabel(row.colorName, m_rows);
        name->setObjectName(QStringLiteral("lmType%1").arg(i));
        auto *material = new MaterialButton(m_scene.workspace(), m_rows);
        material->setObjectName(QStringLiteral("fbColor%1").arg(i));
        // Every row is offered the same allowed palettes, taken from the record.
        material->setAllowedPalettes(m_edit.palettes);
        material->setMaterial(row.material);
        material->fbColor->setToolTip(QStringLiteral("Выбор материала"));
        grid->addWidget(name, int(i), 0);
        grid->addWidget(material, int(i), 1);
        lmType.push_back(name);
        fbColor.push_back(material);
        // The row index is captured by value and used to reach m_edit.rows, so rows must not be
        // added or removed while these buttons exist.
        connect(material, &MaterialButton::materialChanged, this,
                [this, i](const catalogue::MaterialColor &m) {
                    catalogue::ChooseXMaterial(m_scene, m_edit.rows[i], m);
                    fbDefaColor->setVisible(true);
                });
    }
    lEmpty->setText(m_edit.emptyText);
    // lEmpty is shown only when the record has no rows.
    lEmpty->setVisible(m_edit.rows.empty());
    return true;
}

void fEditXObject::onOK()
{
    try {
        catalogue::ApplyXObjectColors(m_scene, m_edit);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        // On failure the dialog stays open with its edits, so OK can be tried again.
        return;
    }
    accept();
}

void fEditXObject::storeDefaults()
{
    try {
        catalogue::StoreXObjectDefaults(m_scene, m_edit);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return;
    }
    // The offer hides only after the defaults were stored; a later material pick shows it again.
    fbDefaColor->setVisible(false);
}
