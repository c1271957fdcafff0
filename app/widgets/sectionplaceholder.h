#pragma once
// An honest stand-in for a section whose windows are not part of this version yet.

#include <QWidget>

namespace app
{

class SectionPlaceholder : public QWidget
{
    Q_OBJECT
public:
    SectionPlaceholder(const QString &caption, const QString &what, QWidget *parent = nullptr);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace app
