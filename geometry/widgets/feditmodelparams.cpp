/*
 * Builds a modal dialog for a maket header's name, mounting height, three wall gaps and
 * orientation, and leaves the decision to accept it to geometry::AcceptHeader. The constructor
 * lays out the widgets and fills them once through SetEdit with a default header and the Save
 * purpose. SetEdit keeps the header and purpose that onOK later passes to AcceptHeader along with
 * the texts read from the widgets. Only an Accepted outcome emits DoneOfEditModelParams and closes
 * the dialog; any other outcome keeps it open.
 */
#include "feditmodelparams.h"

#include "button.h"
#include "digit.h"
#include "utilities.h"
#include "workspace.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using geometry::HeaderPurpose;

fEditModelParams::fEditModelParams(scene::Workspace *workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditModelParams"));
    setWindowTitle(QStringLiteral(" Параметры макета"));
    setModal(true);

    tName = new QLineEdit(this);
    tName->setMaxLength(geometry::HeaderNameMaxLength);
    // Every numeric field is built the same way: one decimal digit and no minus sign.
    auto digit = [this](const QString &name) {
        auto *d = new Digit(this);
        d->setObjectName(name);
        d->setDecimalPart(1);
        d->setCantMinus(true);
        return d;
    };
    dPHeight = digit(QStringLiteral("dPHeight"));
    ddLeft = digit(QStringLiteral("ddLeft"));
    ddBack = digit(QStringLiteral("ddBack"));
    ddRight = digit(QStringLiteral("ddRight"));
    cOrientation = new QComboBox(this);
    cOrientation->addItems(geometry::OrientationNames());
    cOK = new Button(QStringLiteral(" OK"), this);
    cCancel = new Button(QStringLiteral("Отмена"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Наименование"), tName);
    form->addRow(QStringLiteral("Высота установки"), dPHeight);
    auto *gaps = new QGroupBox(QStringLiteral("Отступы от стен"), this);
    auto *gapForm = new QFormLayout(gaps);
    gapForm->addRow(QStringLiteral("Слева"), ddLeft);
    gapForm->addRow(QStringLiteral("Сзади"), ddBack);
    gapForm->addRow(QStringLiteral("Справа"), ddRight);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(gaps);
    auto *orient = new QFormLayout;
    orient->addRow(QStringLiteral("Ориентация"), cOrientation);
    top->addLayout(orient);
    top->addLayout(buttons);
    for (QWidget *w : {static_cast<QWidget *>(cOK), static_cast<QWidget *>(cCancel)})
        w->setMinimumSize(90, 28);

    connect(cOK, &Button::clicked, this, &fEditModelParams::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    // Fills the widgets once at construction so they are never blank; the owner's own SetEdit call
    // replaces these values.
    SetEdit({}, HeaderPurpose::Save);
}

void fEditModelParams::SetEdit(const geometry::ModelHeader &header, HeaderPurpose purpose)
{
    m_header = header;
    m_purpose = purpose;
    // A header counts as existing when it has a stored number or when only its properties are
    // edited. For example, Nr 0 with Save gets the defaults, while Nr 0 with EditProperties shows
    // the header's own values.
    const bool existing = header.Nr > 0 || purpose == HeaderPurpose::EditProperties;
    geometry::HeaderFields f = geometry::FieldsFromHeader(header);
    // A new header clears every field, then sets only the mounting height "10" and the first
    // orientation entry.
    if (!existing) {
        f = {};
        f.placeHeight = QStringLiteral("10");
        f.orientation = 0;
    }
    tName->setText(f.name);
    dPHeight->setText(f.placeHeight);
    ddLeft->setText(f.left);
    ddBack->setText(f.back);
    ddRight->setText(f.right);
    cOrientation->setCurrentIndex(f.orientation);
}

void fEditModelParams::onOK()
{
    geometry::HeaderFields f;
    f.name = tName->text();
    f.placeHeight = dPHeight->text();
    f.left = ddLeft->text();
    f.back = ddBack->text();
    f.right = ddRight->text();
    f.orientation = cOrientation->currentIndex();
    // AcceptHeader calls this when the name is taken. Replacing is allowed only when the answer is
    // ResultFirst, the first of the Yes/No buttons. The argument is not used here.
    const auto confirm = [this](qint64) {
        return app::ShowMsg(QStringLiteral("Макет с таким наименованием уже существует. Заменить его?"),
                            app::IconQuestion, app::ButtonsYesNo, windowTitle()) == app::ResultFirst;
    };
    const geometry::HeaderResult r = geometry::AcceptHeader(
        f, m_header, m_purpose, m_workspace ? &m_workspace->database() : nullptr, confirm);
    // Any outcome but Accepted keeps the dialog open. An empty message shows nothing, and a name
    // fault puts focus back on the name field.
    if (r.outcome != geometry::HeaderOutcome::Accepted) {
        if (!r.message.isEmpty()) app::ShowMsg(r.message, app::IconCritical, app::ButtonsOk, windowTitle());
        if (r.nameFault) tName->setFocus();
        return;
    }
    // The signal carries m_header as it stands after AcceptHeader ran, with the purpose given to
    // SetEdit.
    emit DoneOfEditModelParams(m_header, m_purpose);
    accept();
}
