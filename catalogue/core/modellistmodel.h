#pragma once
// ModelListModel: the list of stored models of the models list window - board makets, or .x
// models while .x models are edited - with their size texts, and the deletion of a model that no
// catalogue object uses.

#include "settings.h"

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace scene
{
class Workspace;
}

namespace catalogue
{

class ModelListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { ModelRole = Qt::UserRole + 1, SizeRole };
    enum class DeleteResult { Cancelled, InUse, Deleted, Failed };

    struct Entry {
        QString name;
        int nr = 0;
        QString sizeText; // width * height * depth in cm
    };

    // The session gives the base folder of the pictures (and the section the models are listed for).
    explicit ModelListModel(scene::Workspace &workspace, QObject *parent = nullptr);

    // Refills the list (models of type 2 in .x editing, else type 1, by name) and returns the row
    // of model `number`, -1 when it is not listed (0: none).
    int LoadTree(int number);

    const Entry *entry(int row) const;
    int count() const { return int(m_entries.size()); }
    int rowOf(int number) const;
    // BasePath/pictures/models/<nr>.bmp of a row.
    QString PicturePath(int row) const;

    // Asks "Удалить макет <name> ?"; on "Да" refuses a model that objects use (listing them), or
    // deletes its parts, the model row (logged for the exchange) and its picture, and refills.
    DeleteResult DeleteModel(int row);

    // "60 * 82 * 56": millimetres / 10, rounded to one decimal.
    static QString SizeText(const QVariant &width, const QVariant &height, const QVariant &depth);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    scene::Workspace &m_workspace;
    const app::Session &m_session;
    std::vector<Entry> m_entries;
};

} // namespace catalogue
