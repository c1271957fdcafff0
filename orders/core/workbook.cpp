/*
 * Builds spreadsheets in memory and writes them as an xlsx file through libxlsxwriter, whose
 * library is loaded at the first write. Sheet keeps cells keyed by row and column, row options,
 * column widths, merged ranges and PNG pictures; Workbook owns the sheets in creation order and
 * creates one on first request by name. close checks the sheet names and the target folder, writes
 * everything into a temporary file in that folder, and renames it over the target only when every
 * writer call succeeded. Formats turns each distinct CellFormat into one library format.
 */
#include "workbook.h"

#include "lazylibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include <xlsxwriter.h>

namespace orders
{

// Zero-based column to letters in base 26 without a zero digit: 0 gives "A", 25 "Z", 26 "AA" (c
// 27: remainder 0 is A, then c 1 is A), 27 "AB".
QString ColumnName(int col)
{
    QString s;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(QLatin1Char('A').unicode() + (c - 1) % 26));
    return s;
}

QString CellName(int row, int col)
{
    // Zero-based row and column: (0, 0) gives "A1".
    return ColumnName(col) + QString::number(row + 1);
}

// Accepts "B3" or "B3:D5", trimmed and in either case; "B3:D5" gives columns 1..3 and rows 2..4, a
// single cell a one-cell range, and anything else all -1. Reversed corners are not reordered.
CellRange CellRange::parse(const QString &a1)
{
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z]{1,3})([0-9]{1,7})(?::([A-Za-z]{1,3})([0-9]{1,7}))?$"));
    const QRegularExpressionMatch m = re.match(a1.trimmed());
    if (!m.hasMatch()) return {-1, -1, -1, -1};
    auto col = [](const QString &letters) {
        int c = 0;
        for (QChar ch : letters.toUpper())
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c - 1;
    };
    CellRange r;
    r.firstCol = col(m.captured(1));
    r.firstRow = m.captured(2).toInt() - 1;
    r.lastCol = m.captured(3).isEmpty() ? r.firstCol : col(m.captured(3));
    r.lastRow = m.captured(4).isEmpty() ? r.firstRow : m.captured(4).toInt() - 1;
    return r;
}

// ---- Sheet

void Sheet::setText(int row, int col, const QString &text, const CellFormat &format)
{
    Cell &c = cell(row, col);
    c.kind = Kind::Text;
    c.text = text;
    c.format = format;
}

void Sheet::setNumber(int row, int col, double value, const CellFormat &format)
{
    Cell &c = cell(row, col);
    c.kind = Kind::Number;
    c.number = value;
    // Text is cleared so an earlier text or formula does not survive in a number cell.
    c.text.clear();
    c.format = format;
}

void Sheet::setFormula(int row, int col, const QString &formula, double result, const CellFormat &format)
{
    Cell &c = cell(row, col);
    c.kind = Kind::Formula;
    // The formula goes in text and its precomputed result in number; both are written together.
    c.text = formula;
    c.number = result;
    c.format = format;
}

void Sheet::setDate(int row, int col, const QDate &date, const CellFormat &format)
{
    CellFormat f = format;
    // A date needs a number format to show as a date; the given one wins if set.
    if (f.numberFormat.isEmpty()) f.numberFormat = QStringLiteral("dd.mm.yyyy");
    // The spreadsheet's day 0 is 30 December 1899.
    setNumber(row, col, double(QDate(1899, 12, 30).daysTo(date)), f);
}

void Sheet::setFormat(int row, int col, const CellFormat &format)
{
    cell(row, col).format = format;
}

const CellFormat *Sheet::format(int row, int col) const
{
    // Null for a cell that was never set; no cell is created.
    auto it = m_cells.find({row, col});
    return it == m_cells.end() ? nullptr : &it->second.format;
}

void Sheet::merge(const CellRange &range)
{
    // Invalid ranges, such as one parse failed on, are dropped silently.
    if (range.valid()) m_merges.push_back(range);
}

void Sheet::setBorders(const CellRange &r, unsigned edges, BorderStyle style)
{
    if (!r.valid()) return;
    // Outer sides take the Left/Right/Top/Bottom bits, sides between cells the inside bits; both
    // neighbours get an inside line. Sides whose bit is absent keep their previous style.
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int col = r.firstCol; col <= r.lastCol; ++col) {
            CellFormat &f = cell(row, col).format;
            const bool firstCol = col == r.firstCol, lastCol = col == r.lastCol;
            const bool firstRow = row == r.firstRow, lastRow = row == r.lastRow;
            if (firstCol ? edges & EdgeLeft : edges & EdgeInsideVertical) f.left = style;
            if (lastCol ? edges & EdgeRight : edges & EdgeInsideVertical) f.right = style;
            if (firstRow ? edges & EdgeTop : edges & EdgeInsideHorizontal) f.top = style;
            if (lastRow ? edges & EdgeBottom : edges & EdgeInsideHorizontal) f.bottom = style;
        }
}

void Sheet::setRowHeight(int row, double points)
{
    // Height and hidden are kept apart, so hiding a row keeps its height.
    m_rows[row].height = points;
}

void Sheet::hideRow(int row, bool hidden)
{
    m_rows[row].hidden = hidden;
}

void Sheet::setColumnWidth(int firstCol, int lastCol, double width)
{
    // Ranges are appended, not merged, and written in this order.
    m_columns.push_back({{firstCol, lastCol}, width});
}

bool Sheet::insertPicture(int row, int col, const QString &pngFile, const PictureOptions &options)
{
    QFile f(pngFile);
    // An unreadable file gives false and adds nothing.
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray data = f.readAll();
    // Only PNG data is kept, checked by its signature; the bytes are held in memory, so the file
    // may change afterwards.
    if (!data.startsWith("\x89PNG\r\n\x1a\n")) return false;
    m_pictures.push_back({row, col, std::move(data), options});
    return true;
}

bool Sheet::insertPicture(int row, int col, const QImage &image, const PictureOptions &options)
{
    if (image.isNull()) return false;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Encoded to PNG in memory; a failed encode adds nothing.
    if (!image.save(&buffer, "PNG")) return false;
    m_pictures.push_back({row, col, std::move(data), options});
    return true;
}

int Sheet::lastRow() const
{
    // The cell keys are ordered by row first, so the last key holds the highest row; row options
    // count too, and an empty sheet gives -1.
    int last = m_cells.empty() ? -1 : m_cells.rbegin()->first.first;
    if (!m_rows.empty()) last = std::max(last, m_rows.rbegin()->first);
    return last;
}

// ---- Workbook

Workbook::Workbook(const QString &path) : m_path(path) {}
Workbook::~Workbook() = default;

Sheet &Workbook::sheet(const QString &name)
{
    // Exact, case-sensitive name match; close later also rejects names that differ only in case.
    if (Sheet *s = findSheet(name)) return *s;
    m_sheets.push_back(std::make_unique<Sheet>(name));
    return *m_sheets.back();
}

Sheet *Workbook::findSheet(const QString &name)
{
    for (auto &s : m_sheets)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Workbook::removeSheet(const QString &name)
{
    // Removes the first sheet with that name only.
    for (auto it = m_sheets.begin(); it != m_sheets.end(); ++it)
        if ((*it)->name() == name) {
            m_sheets.erase(it);
            return true;
        }
    return false;
}

namespace
{

uint8_t lxwBorder(BorderStyle s)
{
    // Any style other than Thin or Medium writes no border.
    return s == BorderStyle::Thin     ? LXW_BORDER_THIN
           : s == BorderStyle::Medium ? LXW_BORDER_MEDIUM
                                      : LXW_BORDER_NONE;
}

// The writer's library is opened when the first workbook is written, not at start-up: the start
// screen and the design window never need it, nor the compression and cryptography libraries it
// brings along.
#define ZOLVIK_LXW_FUNCTIONS(X)                                                                              \
    X(workbook_new)                                                                                          \
    X(workbook_add_format)                                                                                   \
    X(workbook_add_worksheet)                                                                                \
    X(workbook_close)                                                                                        \
    X(format_set_bold)                                                                                       \
    X(format_set_italic)                                                                                     \
    X(format_set_font_size)                                                                                  \
    X(format_set_num_format)                                                                                 \
    X(format_set_align)                                                                                      \
    X(format_set_text_wrap)                                                                                  \
    X(format_set_left)                                                                                       \
    X(format_set_right)                                                                                      \
    X(format_set_top)                                                                                        \
    X(format_set_bottom)                                                                                     \
    X(worksheet_set_column)                                                                                  \
    X(worksheet_set_row_opt)                                                                                 \
    X(worksheet_merge_range)                                                                                 \
    X(worksheet_write_blank)                                                                                 \
    X(worksheet_write_string)                                                                                \
    X(worksheet_write_number)                                                                                \
    X(worksheet_write_formula_num)                                                                           \
    X(worksheet_insert_image_buffer_opt)                                                                     \
    X(worksheet_activate)                                                                                    \
    X(worksheet_set_first_sheet)                                                                             \
    X(worksheet_hide)                                                                                        \
    X(lxw_strerror)

// One function pointer per listed name, typed from the header's declaration and null until
// resolved.
struct Lxw {
#define ZOLVIK_LXW_MEMBER(name) decltype(&::name) name = nullptr;
    ZOLVIK_LXW_FUNCTIONS(ZOLVIK_LXW_MEMBER)
#undef ZOLVIK_LXW_MEMBER
};

#ifndef ZOLVIK_XLSXWRITER_LIBRARY
// The build may name another library file.
#define ZOLVIK_XLSXWRITER_LIBRARY "libxlsxwriter.so"
#endif

// The writer's functions, or null with the reason in error when its library cannot be used.
const Lxw *lxwApi(QString *error)
{
    // Everything is static and resolved on the first call only; a failed resolution is remembered,
    // so later calls return null with the same reason without trying again.
    static app::LazyLibrary library({QFileInfo(QStringLiteral(ZOLVIK_XLSXWRITER_LIBRARY)).fileName(),
                                     QStringLiteral(ZOLVIK_XLSXWRITER_LIBRARY)});
    static Lxw api;
    static QString failure;
    static const bool ok = [] {
        bool all = true;
// The && stops at the first function that cannot be resolved, and failure keeps its reason.
#define ZOLVIK_LXW_RESOLVE(name) all = all && library.resolve(api.name, #name, &failure);
        ZOLVIK_LXW_FUNCTIONS(ZOLVIK_LXW_RESOLVE)
#undef ZOLVIK_LXW_RESOLVE
        return all;
    }();
    if (!ok && error) *error = failure;
    return ok ? &api : nullptr;
}

// One lxw_format per distinct CellFormat; the default format is written as none.
class Formats
{
public:
    Formats(const Lxw &api, lxw_workbook *wb) : x(api), m_wb(wb) {}
    lxw_format *get(const CellFormat &f)
    {
        // The default CellFormat becomes null, the library's default, and no format is added.
        if (f == CellFormat()) return nullptr;
        // Equal formats share one library format; the search is linear with operator==.
        for (auto &[key, fmt] : m_formats)
            if (key == f) return fmt;
        lxw_format *fmt = x.workbook_add_format(m_wb);
        if (f.bold) x.format_set_bold(fmt);
        if (f.italic) x.format_set_italic(fmt);
        if (f.fontSize > 0) x.format_set_font_size(fmt, f.fontSize);
        if (!f.numberFormat.isEmpty()) x.format_set_num_format(fmt, f.numberFormat.toUtf8().constData());
        switch (f.align) {
        case HAlign::General:
            break;
        case HAlign::Left:
            x.format_set_align(fmt, LXW_ALIGN_LEFT);
            break;
        case HAlign::Center:
            x.format_set_align(fmt, LXW_ALIGN_CENTER);
            break;
        case HAlign::Right:
            x.format_set_align(fmt, LXW_ALIGN_RIGHT);
            break;
        }
        // Vertical alignment goes through the same library call as horizontal, which keeps both.
        if (f.valign == VAlign::Top) x.format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
        if (f.valign == VAlign::Center) x.format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
        if (f.wrap) x.format_set_text_wrap(fmt);
        // Only sides with a style are set.
        if (f.left != BorderStyle::None) x.format_set_left(fmt, lxwBorder(f.left));
        if (f.right != BorderStyle::None) x.format_set_right(fmt, lxwBorder(f.right));
        if (f.top != BorderStyle::None) x.format_set_top(fmt, lxwBorder(f.top));
        if (f.bottom != BorderStyle::None) x.format_set_bottom(fmt, lxwBorder(f.bottom));
        m_formats.emplace_back(f, fmt);
        return fmt;
    }

private:
    const Lxw &x;
    lxw_workbook *m_wb;
    std::vector<std::pair<CellFormat, lxw_format *>> m_formats;
};

QString sheetNameFault(const QString &name)
{
    // An empty result means the name is usable: 1 to 31 characters, none of [ ] : * ? / \, and no
    // apostrophe at either end.
    if (name.isEmpty()) return QStringLiteral("пустое имя листа");
    if (name.size() > 31) return QStringLiteral("имя листа длиннее 31 знака: ") + name;
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    if (name.contains(bad)) return QStringLiteral("недопустимый знак в имени листа: ") + name;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("имя листа начинается или кончается апострофом: ") + name;
    return {};
}

} // namespace

bool Workbook::close(QString *error)
{
    const QString shown = QDir::toNativeSeparators(m_path);
    auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("Не удалось записать файл %1: %2").arg(shown, why);
        return false;
    };
    // Every check before writing returns without touching the target.
    if (m_sheets.empty()) return fail(QStringLiteral("в книге нет листов"));
    const Sheet *firstVisible = nullptr;
    QStringList names;
    for (const auto &s : m_sheets) {
        const QString fault = sheetNameFault(s->name());
        if (!fault.isEmpty()) return fail(fault);
        // Names equal ignoring case clash, so each name is compared with all earlier ones.
        if (names.contains(s->name(), Qt::CaseInsensitive))
            return fail(QStringLiteral("два листа с именем ") + s->name());
        names << s->name();
        // The first sheet not hidden becomes the active one; at least one must exist.
        if (!firstVisible && !s->hidden()) firstVisible = s.get();
    }
    if (!firstVisible) return fail(QStringLiteral("все листы скрыты"));

    const QFileInfo target(m_path);
    const QDir folder = target.absoluteDir();
    // The folder is not created.
    if (!folder.exists())
        return fail(QStringLiteral("папка %1 не существует").arg(QDir::toNativeSeparators(folder.path())));
    if (target.isDir()) return fail(QStringLiteral("это папка"));
    // The temporary file proves that the folder can be written before anything is done.
    QTemporaryFile temp(
        folder.filePath(QLatin1Char('.') + target.completeBaseName() + QStringLiteral(".XXXXXX.tmp")));
    if (!temp.open())
        return fail(QStringLiteral("запись в папку %1 невозможна (%2)")
                        .arg(QDir::toNativeSeparators(folder.path()), temp.errorString()));
    const QString tempPath = temp.fileName();
    temp.close();
    // The writer makes the file again, with the permissions of any new file.
    QFile::remove(tempPath);

    QString unusable;
    const Lxw *api = lxwApi(&unusable);
    if (!api) return fail(unusable);
    const Lxw &x = *api;
    // The library writes only the temporary path; the target is untouched until the rename.
    lxw_workbook *wb = x.workbook_new(QFile::encodeName(tempPath).constData());
    if (!wb) return fail(QStringLiteral("не хватило памяти"));
    Formats formats(x, wb);
    lxw_error firstError = LXW_NO_ERROR;
    // Keeps the first error only; later calls still run, so one failure does not stop the file
    // from being built.
    auto check = [&](lxw_error e) {
        if (firstError == LXW_NO_ERROR) firstError = e;
    };
    for (const auto &s : m_sheets) {
        lxw_worksheet *ws = x.workbook_add_worksheet(wb, s->name().toUtf8().constData());
        if (!ws) {
            // A null worksheet counts as a duplicate-name error and its sheet is skipped.
            check(LXW_ERROR_SHEETNAME_ALREADY_USED);
            continue;
        }
        for (const auto &[cols, width] : s->m_columns)
            check(x.worksheet_set_column(ws, lxw_col_t(cols.first), lxw_col_t(cols.second), width, nullptr));
        for (const auto &[row, r] : s->m_rows) {
            lxw_row_col_options opt{};
            opt.hidden = r.hidden;
            // A negative height asks for the library's default height.
            check(x.worksheet_set_row_opt(ws, lxw_row_t(row), r.height < 0 ? LXW_DEF_ROW_HEIGHT : r.height,
                                          nullptr, &opt));
        }
        // Merged ranges first: the cells written after them keep their own values and formats.
        for (const CellRange &m : s->m_merges) {
            // The range shows its top-left cell's text and format; a missing or non-text top-left
            // cell leaves it empty.
            auto it = s->m_cells.find({m.firstRow, m.firstCol});
            const Sheet::Cell *first = it == s->m_cells.end() ? nullptr : &it->second;
            const QByteArray text =
                first && first->kind == Sheet::Kind::Text ? first->text.toUtf8() : QByteArray();
            check(x.worksheet_merge_range(ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstCol),
                                          lxw_row_t(m.lastRow), lxw_col_t(m.lastCol), text.constData(),
                                          first ? formats.get(first->format) : nullptr));
        }
        for (const auto &[rc, c] : s->m_cells) {
            const auto row = lxw_row_t(rc.first);
            const auto col = lxw_col_t(rc.second);
            // Each cell, the merges' top-left cells included, is written with its own format.
            lxw_format *fmt = formats.get(c.format);
            switch (c.kind) {
            case Sheet::Kind::Blank:
                check(x.worksheet_write_blank(ws, row, col, fmt));
                break;
            case Sheet::Kind::Text:
                check(x.worksheet_write_string(ws, row, col, c.text.toUtf8().constData(), fmt));
                break;
            case Sheet::Kind::Number:
                check(x.worksheet_write_number(ws, row, col, c.number, fmt));
                break;
            case Sheet::Kind::Formula:
                check(
                    x.worksheet_write_formula_num(ws, row, col, c.text.toUtf8().constData(), fmt, c.number));
                break;
            }
        }
        for (const Sheet::Picture &p : s->m_pictures) {
            lxw_image_options opt{};
            opt.x_offset = p.options.xOffset;
            opt.y_offset = p.options.yOffset;
            opt.x_scale = p.options.xScale;
            opt.y_scale = p.options.yScale;
            // Pictures go from the in-memory PNG bytes, with their offsets and scales.
            check(x.worksheet_insert_image_buffer_opt(
                ws, lxw_row_t(p.row), lxw_col_t(p.col),
                reinterpret_cast<const unsigned char *>(p.png.constData()), size_t(p.png.size()), &opt));
        }
        // The first visible sheet is never hidden, so it can be both active and first shown.
        if (s.get() == firstVisible) {
            x.worksheet_activate(ws);
            x.worksheet_set_first_sheet(ws);
        } else if (s->hidden()) {
            x.worksheet_hide(ws);
        }
    }
    // Closing is always done, even after an error, and its error counts only when none came
    // earlier.
    const lxw_error closed = x.workbook_close(wb);
    if (firstError == LXW_NO_ERROR) firstError = closed;
    if (firstError != LXW_NO_ERROR) {
        // On failure the temporary file is removed and any existing document stays as it was.
        QFile::remove(tempPath);
        return fail(QString::fromUtf8(x.lxw_strerror(firstError)));
    }
    // A rename within one folder replaces an existing document in one step.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(m_path).constData(),
                            ec);
    if (ec) {
        // A failed rename removes the temporary file; the target keeps its previous content.
        QFile::remove(tempPath);
        return fail(QString::fromLocal8Bit(ec.message().c_str()));
    }
    return true;
}

} // namespace orders
