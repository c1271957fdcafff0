#pragma once
// "Печать прайс-листов": the price list, the objects of one product group or the free objects,
// and the object types to print; OK writes the document into BasePath/documents and opens it.

#include "documents.h"
#include "printprices.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QListWidget;
class Button;

namespace scene
{
class Workspace;
}

namespace orders
{

class fPrintPrices : public QDialog
{
    Q_OBJECT
public:
    // opener shows the written document (OpenDocument unless a test records it instead).
    explicit fPrintPrices(scene::Workspace &workspace, QWidget *parent = nullptr,
                          DocumentOpener opener = OpenDocument);
    // Runs the dialog on the workspace's base.
    static void Run(scene::Workspace &workspace, QWidget *parent);

    QComboBox *cPrice() const { return m_cPrice; }
    QComboBox *cbSide() const { return m_cbSide; }
    QComboBox *cbSuite() const { return m_cbSuite; }
    QListWidget *lstType() const { return m_lstType; }
    Button *cOK() const { return m_cOK; }
    Button *cCancel() const { return m_cCancel; }
    // The items of the type list as they stand (checked as the user left them).
    std::vector<PriceTypeItem> items() const;
    // The document of the last print, empty before one was written.
    const QString &lastDocument() const { return m_lastDocument; }

    // Writes the document for the checked types and opens it; nothing without a checked type.
    void print();
    void ok();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildTypes();

    scene::Workspace &m_workspace;
    std::optional<PriceListPrinter> m_printer;
    DocumentOpener m_opener;
    QComboBox *m_cPrice, *m_cbSide, *m_cbSuite;
    QListWidget *m_lstType;
    Button *m_cOK, *m_cCancel;
    QWidget *m_suiteLabel;
    QString m_lastDocument;
    bool m_busy = false;
};

} // namespace orders
