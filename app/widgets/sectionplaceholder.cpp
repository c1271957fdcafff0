/*
 * A small window with a word-wrapped notice naming the section `what` and an OK button that closes
 * it; every close emits closed for the owner to act on.
 */
#include "sectionplaceholder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app
{

SectionPlaceholder::SectionPlaceholder(const QString &caption, const QString &what, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("fSectionPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(QStringLiteral("Раздел «%1» пока недоступен в этой версии программы.").arg(what), this);
    label->setObjectName(QStringLiteral("lNotice"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *ok = new QPushButton(QStringLiteral(" OK"), this);
    ok->setObjectName(QStringLiteral("cOK"));
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 140);
}

void SectionPlaceholder::closeEvent(QCloseEvent *event)
{
    // Always accepted, so closed follows every close, whether from the OK button or the window
    // frame.
    event->accept();
    emit closed();
}

} // namespace app
