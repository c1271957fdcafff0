#pragma once
// CutterPathModel: the points of a facade design's cutter path as the design editor's grid shows
// them (columns: point number, X, Y in centimetres), with the inserts, changes and removals the
// editor's point dialog asks for. Points are kept in millimetres.

#include "frontdesign.h"

#include <QAbstractTableModel>
#include <vector>

namespace geometry
{

class CutterPathModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColNr = 0, ColX, ColY, ColumnCount };

    explicit CutterPathModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<PathPoint> &points() const { return m_points; }
    void setPoints(const std::vector<PathPoint> &points);

    // The point dialog's OK (SetCts): number is 1-based, x and y in cm. A new point is inserted
    // at that number (numbers beyond the end append); an edited one (edit) is changed in place,
    // and moves when its number was changed. Returns the row the point ended in, -1 when the
    // number does not name a point to edit.
    int setPoint(int number, double xCm, double yCm, bool edit, int editedRow = -1);
    // Removes the point of that row; the following points move up a number.
    bool removePoint(int row);

signals:
    void pathChanged();

private:
    std::vector<PathPoint> m_points;
};

} // namespace geometry
