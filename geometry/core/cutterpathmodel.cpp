/*
 * Shows a facade design's cutter path as a three-column table for the design editor and applies
 * the point dialog's inserts, edits and removals to it. Points are kept in millimetres but shown
 * and entered in centimetres: data divides by 10 and setPoint multiplies by 10. Each change to the
 * list sends Qt's model notifications first and pathChanged after them, so listeners redraw from a
 * list that already matches the grid. Point numbers come from row positions, so inserts and
 * removals also re-announce the number column of the rows that follow.
 */
#include "cutterpathmodel.h"

#include <algorithm>

namespace geometry
{

CutterPathModel::CutterPathModel(QObject *parent) : QAbstractTableModel(parent) {}

int CutterPathModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so any child index reports none.
    return parent.isValid() ? 0 : int(m_points.size());
}

int CutterPathModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CutterPathModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_points.size())) return {};
    const PathPoint &p = m_points[size_t(index.row())];
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case ColNr:
        return index.row() + 1;
    case ColX:
        // EditRole gives the editor a plain number in cm; DisplayRole formats it with one decimal,
        // so a point at 1234 mm shows as "123.4".
        return role == Qt::EditRole ? QVariant(p.X / 10) : QVariant(QString::number(p.X / 10, 'f', 1));
    case ColY:
        return role == Qt::EditRole ? QVariant(p.Y / 10) : QVariant(QString::number(p.Y / 10, 'f', 1));
    default:
        return {};
    }
}

QVariant CutterPathModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColNr:
        return QStringLiteral("№");
    case ColX:
        return QStringLiteral("X");
    case ColY:
        return QStringLiteral("Y");
    default:
        return {};
    }
}

void CutterPathModel::setPoints(const std::vector<PathPoint> &points)
{
    beginResetModel();
    m_points = points;
    endResetModel();
    emit pathChanged();
}

int CutterPathModel::setPoint(int number, double xCm, double yCm, bool edit, int editedRow)
{
    const PathPoint p{xCm * 10, yCm * 10};
    const int n = int(m_points.size());
    if (edit) {
        const int row = editedRow >= 0 ? editedRow : number - 1;
        if (row < 0 || row >= n) return -1;
        // The new position is clamped to the existing rows: with 5 points, number 9 gives target 4
        // and number 0 gives target 0.
        const int target = std::clamp(number - 1, 0, n - 1);
        if (target == row) {
            m_points[size_t(row)] = p;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            emit pathChanged();
            return row;
        }
        // A move shifts every row between the old and new positions, so the whole model is reset
        // instead of reporting a single move.
        beginResetModel();
        m_points.erase(m_points.begin() + row);
        m_points.insert(m_points.begin() + target, p);
        endResetModel();
        emit pathChanged();
        return target;
    }
    // Unlike an edit, an insert may land one past the end: with 5 points, any number of 6 or more
    // appends at row 5.
    const int row = std::clamp(number - 1, 0, n);
    beginInsertRows(QModelIndex(), row, row);
    m_points.insert(m_points.begin() + row, p);
    endInsertRows();
    // the numbers of the following points changed
    if (row + 1 < int(m_points.size()))
        emit dataChanged(index(row + 1, ColNr), index(int(m_points.size()) - 1, ColNr));
    emit pathChanged();
    return row;
}

bool CutterPathModel::removePoint(int row)
{
    if (row < 0 || row >= int(m_points.size())) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_points.erase(m_points.begin() + row);
    endRemoveRows();
    if (row < int(m_points.size()))
        emit dataChanged(index(row, ColNr), index(int(m_points.size()) - 1, ColNr));
    emit pathChanged();
    return true;
}

} // namespace geometry
