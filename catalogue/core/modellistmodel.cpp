/*
 * Holds a flat list of models read from objmodel, each with name, number and size text, served to
 * views through Qt item-model roles. LoadTree rebuilds the whole list inside a model reset and
 * runs again after a successful deletion, so row numbers taken before a change must not be reused.
 * DeleteModel asks for confirmation and refuses models that object rows still reference. Otherwise
 * it removes parts, the model row and the picture, in that order.
 */
#include "modellistmodel.h"

#include "catalogueread.h"
#include "database.h"
#include "logdeletion.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <QFile>

namespace catalogue
{

ModelListModel::ModelListModel(scene::Workspace &workspace, QObject *parent)
    : QAbstractListModel(parent), m_workspace(workspace), m_session(workspace.session())
{
}

QString ModelListModel::SizeText(const QVariant &width, const QVariant &height, const QVariant &depth)
{
    auto cm = [](const QVariant &mm) {
        // Millimetres are rounded half-even to whole numbers before dividing by 10: 825 gives 82
        // and 5 joined by the application's decimal separator, and 600 gives "60" once ".0" is
        // chopped.
        const double v = double(app::RoundHalfEven(app::NzD(mm))) / 10.0;
        QString s = QString::number(v, 'f', 1);
        if (s.endsWith(QLatin1String(".0"))) s.chop(2);
        return s.replace(QLatin1Char('.'), app::DecimalSep());
    };
    return cm(width) + QStringLiteral(" * ") + cm(height) + QStringLiteral(" * ") + cm(depth);
}

int ModelListModel::LoadTree(int number)
{
    // The reset brackets the whole refill, the error path included, so views never see a
    // half-filled list.
    beginResetModel();
    m_entries.clear();
    try {
        auto rs = m_workspace.database().query(
            QStringLiteral(
                "select Nr, Name, Width, Height, Depth from objmodel where Type=? order by Name, Nr"),
            {m_session.XEditMode ? 2 : 1});
        for (; !rs->eof(); rs->moveNext())
            m_entries.push_back({app::NzS(rs->value(1)), int(app::NzL(rs->value(0))),
                                 SizeText(rs->value(2), rs->value(3), rs->value(4))});
    } catch (const db::DbError &e) {
        // A failed query leaves the list empty rather than partly read.
        m_entries.clear();
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadTree"));
    }
    endResetModel();
    // The row is looked up after the reset; number 0 returns -1 without searching.
    return number != 0 ? rowOf(number) : -1;
}

const ModelListModel::Entry *ModelListModel::entry(int row) const
{
    return row >= 0 && row < count() ? &m_entries[size_t(row)] : nullptr;
}

int ModelListModel::rowOf(int number) const
{
    for (int i = 0; i < count(); ++i)
        if (m_entries[size_t(i)].nr == number) return i;
    return -1;
}

QString ModelListModel::PicturePath(int row) const
{
    const Entry *e = entry(row);
    return e ? ModelListPicturePath(m_session, e->nr) : QString();
}

ModelListModel::DeleteResult ModelListModel::DeleteModel(int row)
{
    const Entry *e = entry(row);
    if (!e) return DeleteResult::Cancelled;
    // Name and number are copied because LoadTree at the end clears the entries e points into.
    const QString name = e->name;
    const int nr = e->nr;
    const QString title = QStringLiteral("Удаление макета");
    // Any answer other than the first button cancels.
    if (app::ShowMsg(QStringLiteral("Удалить макет ") + name + QStringLiteral(" ?"), app::IconQuestion,
                     app::ButtonsYesNoCancel, title) != app::ResultFirst)
        return DeleteResult::Cancelled;
    try {
        db::Database &d = m_workspace.database();
        // Deleted objects count too: stored orders still build them from this model.
        auto users =
            d.query(QStringLiteral("select Art, Name from object where Model=? order by Art, Nr"), {nr});
        // The users are listed and InUse returned whichever button is pressed.
        if (!users->eof()) {
            QString text = QStringLiteral("Удаление невозможно. Следующие объекты используют ") + name +
                           QStringLiteral(" в качестве макета:");
            for (; !users->eof(); users->moveNext())
                text += QLatin1Char('\n') + app::NzS(users->value(0)) + QLatin1Char(' ') +
                        app::NzS(users->value(1));
            app::ShowMsg(text, app::IconCritical, app::ButtonsOkCancel, title);
            return DeleteResult::InUse;
        }
        {
            // Parts are deleted before the model row, and the deletion is logged before the single
            // commit.
            db::Transaction t(d);
            d.execute(QStringLiteral("delete from ObjModelPart where Model=?"), {nr});
            d.execute(QStringLiteral("delete from objmodel where Nr=?"), {nr});
            db::LogDeletion(d, QStringLiteral("objmodel"), nr);
            t.commit();
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка DeleteModel"));
        return DeleteResult::Failed;
    }
    // The picture goes only once the rows are gone, so a failed deletion keeps it.
    QFile::remove(ModelListPicturePath(m_session, nr));
    // The list is rebuilt with no row to select, so earlier row numbers are stale.
    LoadTree(0);
    return DeleteResult::Deleted;
}

int ModelListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

QVariant ModelListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Entry &e = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.name;
    case Qt::ToolTipRole:
    // The tooltip shows the same size text as SizeRole.
    case SizeRole:
        return e.sizeText;
    case ModelRole:
        return e.nr;
    default:
        return {};
    }
}

} // namespace catalogue
