#pragma once
// Spreadsheet documents (.xlsx) written by the program: the price lists and the order's
// specification. A Workbook collects its sheets in memory (texts, numbers, formulas with their
// results, formats, merged ranges, borders, row heights and column widths, pictures) and writes
// them in one go on close(), whole or not at all (app::WholeFile): a document that could not be
// written whole never appears under its name, and an existing document of that name stays as it
// was.
//
// Rows and columns are counted from 0 (cell A1 is row 0, column 0); CellName() and CellRange
// give the A1 names that formulas use.

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace orders
{

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Top, Center };
enum class BorderStyle { None, Thin, Medium };

// How a cell looks. The default is the sheet's plain style.
struct CellFormat {
    bool bold = false;
    bool italic = false;
    double fontSize = 0;  // points; 0 keeps the default (11)
    QString numberFormat; // e.g. "0.00", "0.000", "# ##0", "dd.mm.yyyy"; empty: general
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    BorderStyle left = BorderStyle::None, right = BorderStyle::None, top = BorderStyle::None,
                bottom = BorderStyle::None;

    bool operator==(const CellFormat &) const = default;
};

// A rectangle of cells, both corners included.
struct CellRange {
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    // "B3:D10" or a single cell "A1"; a text that is neither gives a range that is not valid().
    static CellRange parse(const QString &a1);
    bool valid() const
    {
        return firstRow >= 0 && firstCol >= 0 && lastRow >= firstRow && lastCol >= firstCol;
    }
};

// "A1" for row 0, column 0; "AB12" for row 11, column 27.
QString CellName(int row, int col);
QString ColumnName(int col);

// Which edges of a range setBorders() draws, as the spreadsheet applications name them: the
// outline's sides and the lines between the range's cells.
enum BorderEdge : unsigned {
    EdgeLeft = 1,
    EdgeTop = 2,
    EdgeRight = 4,
    EdgeBottom = 8,
    EdgeInsideVertical = 16,
    EdgeInsideHorizontal = 32,
    EdgeOutline = EdgeLeft | EdgeTop | EdgeRight | EdgeBottom,
    EdgeAll = EdgeOutline | EdgeInsideVertical | EdgeInsideHorizontal,
};

// How a sheet prints. A sheet without a page setup prints as the spreadsheet program likes.
struct PageSetup {
    bool landscape = false;
    // Pages across and down the sheet is scaled to fit; 0 leaves that direction free (so fitWidth
    // 1 and fitHeight 0 is one page wide with page breaks only between rows).
    int fitWidth = 0, fitHeight = 0;
    int repeatFirstRow = -1, repeatLastRow = -1; // rows printed at the top of every page
    CellRange printArea{-1, -1, -1, -1};         // the whole used sheet when not valid
    double marginLeft = 0.6, marginRight = 0.4, marginTop = 0.5, marginBottom = 0.6; // inches
    QString footer; // in the spreadsheet's footer codes: "&L" left, "&C" centre, "&R" right, "&P" page
    bool centerHorizontally = false;
};

// Text for a footer or header: "&" doubled so that it is printed, not taken as a code.
QString FooterText(const QString &text);

// A picture placed with its top left corner at a cell plus an offset (in pixels at 96 dpi, so
// points × 4 / 3), scaled from its own size in pixels.
struct PictureOptions {
    int xOffset = 0, yOffset = 0;
    double xScale = 1, yScale = 1;
};

class Sheet
{
public:
    explicit Sheet(const QString &name) : m_name(name) {}
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    void setText(int row, int col, const QString &text, const CellFormat &format = {});
    void setNumber(int row, int col, double value, const CellFormat &format = {});
    // formula with its leading "=" (e.g. "=SUM(G10:G12)"); result is the value shown until the
    // spreadsheet application calculates the sheet again.
    void setFormula(int row, int col, const QString &formula, double result, const CellFormat &format = {});
    // A date as the spreadsheet's day number, shown in the format's number format or, when that
    // is empty, as "dd.mm.yyyy".
    void setDate(int row, int col, const QDate &date, const CellFormat &format = {});
    // The format of a cell, keeping its value (an empty cell gets only the format).
    void setFormat(int row, int col, const CellFormat &format);
    const CellFormat *format(int row, int col) const;
    // Merges a range; the value and format of its first cell are shown over the whole range
    // (other cells keep their own borders).
    void merge(const CellRange &range);
    // Sets (or with BorderStyle::None clears) the chosen edges of a range on its cells' formats.
    void setBorders(const CellRange &range, unsigned edges, BorderStyle style = BorderStyle::Thin);

    void setRowHeight(int row, double points);
    void hideRow(int row, bool hidden = true);
    void setColumnWidth(int firstCol, int lastCol, double width); // in characters of the default font
    void setHidden(bool hidden = true) { m_hidden = hidden; }
    bool hidden() const { return m_hidden; }

    // A PNG picture from a file; false when the file cannot be read or is not a PNG.
    bool insertPicture(int row, int col, const QString &pngFile, const PictureOptions &options = {});
    // An image from memory, stored as PNG; false for a null image.
    bool insertPicture(int row, int col, const QImage &image, const PictureOptions &options = {});

    // A4 paper with the given orientation, fitting, repeated rows, margins and footer.
    void setPageSetup(const PageSetup &setup)
    {
        m_page = setup;
        m_hasPage = true;
    }
    const PageSetup *pageSetup() const { return m_hasPage ? &m_page : nullptr; }

    // The last row that holds a value or a format, -1 for an empty sheet.
    int lastRow() const;

private:
    friend class Workbook;
    enum class Kind { Blank, Text, Number, Formula };
    struct Cell {
        Kind kind = Kind::Blank;
        QString text; // the text or the formula
        double number = 0;
        CellFormat format;
    };
    struct Row {
        double height = -1; // points; -1 default
        bool hidden = false;
    };
    struct Picture {
        int row, col;
        QByteArray png;
        PictureOptions options;
    };
    Cell &cell(int row, int col) { return m_cells[{row, col}]; }

    QString m_name;
    bool m_hidden = false;
    std::map<std::pair<int, int>, Cell> m_cells; // (row, col), in writing order
    std::map<int, Row> m_rows;
    std::vector<std::pair<std::pair<int, int>, double>> m_columns; // (first, last), width
    std::vector<CellRange> m_merges;
    std::vector<Picture> m_pictures;
    PageSetup m_page;
    bool m_hasPage = false;
};

class Workbook
{
public:
    // The document to write; nothing is written before close().
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    const QString &path() const { return m_path; }
    // The sheet of that name, added after the others when there is none.
    Sheet &sheet(const QString &name);
    Sheet *findSheet(const QString &name);
    bool removeSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }

    // Writes the document (the first visible sheet is the one shown on opening). False with a
    // message naming the file and the reason when it could not be written: a folder that does not
    // exist or cannot be written, a bad sheet name, no sheet at all or none visible.
    bool close(QString *error = nullptr);
    // The document's bytes, for a caller that writes it together with other files; false with the
    // reason for the faults close() names (except the folder's).
    bool build(QByteArray *bytes, QString *error = nullptr);

private:
    QString m_path;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

} // namespace orders
