#pragma once
// The customer's specification of an order: a workbook with one sheet of priced lines per section
// ("Мебель", "Техника", "Фурнитура"), each with the showroom's header, the customer, the lines with
// the section's addition in their prices, the discount rows and the amount to pay in figures and
// in words; the picture sheets of the plan, the elevations and the 3D views; and the same document
// as a PDF beside it. The drawings-only variant holds the picture sheets alone.
//
// The pictures are made by the caller's means (the line renderers here, the coloured 3D picture by
// whoever has OpenGL) and handed in as images; nothing here shows a window.

#include "kitchendescription.h"
#include "orderheader.h"
#include "orderlines.h"
#include "utilities.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace scene
{
class Scene;
}
namespace db
{
class Database;
}

namespace orders
{

class Workbook;

// The caption a page of the document shows for a sheet ("ВидСверху" is "Вид сверху").
QString SheetCaption(const QString &sheetName);

// The pictures of the scene the document embeds; null images are left out.
struct SpecPictures {
    QImage top, front, side, view3d, color3d;
    bool sideIsLeft = true; // the side view looks at the left side ("ВидСлева"), else "ВидСправа";
                            // the side the design window shows (scene::Scene::SideView)
    QString missing; // why a picture is missing, told after the document is written
};

struct SpecificationInput {
    OrderHeader header;
    OrderLines lines;
    std::array<QString, 3> props; // the showroom's header lines (Prop 1..3)
    // Per section (0 = "Мебель"): the discount row's text (DiscountText); when empty the row
    // names the rate alone.
    std::array<QString, 3> discounts;
    QString designerName;
    QString groupName; // the product group shown on the picture sheets
    bool drawingsOnly = false;
    bool hasObjects = false; // the scene has live objects (else the picture sheets are left out)
    SpecPictures pictures;
    // Per section (0 = "Мебель"), per line: the note printed beside it ("Примечание"): the line's
    // own note and, on the furniture, the materials that differ from the kitchen's.
    std::array<std::vector<QString>, 3> lineNotes;
    // The description heading the "Мебель" sheet; left out when empty().
    KitchenDescription kitchen;
};

// BasePath/documents/<number>.xlsx, or "<number> чертеж.xlsx" for the drawings.
QString SpecificationPath(const QString &basePath, qint64 orderNr, bool drawingsOnly);
// The PDF written beside a workbook: the same name with ".pdf".
QString PdfPathFor(const QString &xlsxPath);

// The discount row's text of a section (1..3): "Скидка " + the discount's name and rate as the
// section's drop-down shows it, or its "!!! удаленная скидка" entry.
QString DiscountText(db::Database &database, const SectionLines &section, int sectionNr);
// The designer's name as the document signs it ("Составил: …"); empty when there is none.
QString DesignerName(db::Database &database, int trader);
// The showroom's header lines (Prop 1, 2 and 3).
std::array<QString, 3> ReadSpecificationProps(db::Database &database);
// Whether the order has anything to specify: a live scene object or a line in section 3.
bool HasSpecificationContent(const scene::Scene &scene, const OrderLines &lines);
// The plan, front and side pictures and the 3D line picture of a scene, with everything deselected.
SpecPictures MakeLinePictures(scene::Scene &scene);

// The coloured 3D picture of a scene, made by whoever can draw it; a null image (with the reason)
// when it cannot.
using ColorPictureMaker = std::function<QImage(scene::Scene &scene, QString *reason)>;
// Everything the document shows of an order: the header texts, the lines, the kitchen's
// description, the product group and the pictures (the coloured one through colorPicture, unless
// drawings only).
SpecificationInput PrepareSpecification(scene::Scene &scene, const OrderHeader &header,
                                        const OrderLines &lines, const QString &designerName,
                                        bool drawingsOnly, const ColorPictureMaker &colorPicture);

// Fills the workbook's sheets (without writing it).
void FillSpecification(Workbook &book, const SpecificationInput &in);
// Writes the workbook and the PDF beside it, each under a temporary name first: an existing
// document stays as it was when writing fails. False with the reason.
bool WriteSpecification(const SpecificationInput &in, const QString &xlsxPath, QString *error);
bool WriteSpecificationPdf(const SpecificationInput &in, const QString &pdfPath, QString *error);

// The section sheet's figures as the document shows them: a line's price with its share of the
// section's addition (F) and its amount (G), and the amount to pay of the section in roubles.
struct SpecLineFigures {
    double withAddition = 0; // P: Qty * Price * addition% (2 decimals) + Sum
    double unitPrice = 0;    // F: P / Qty, 2 decimals; 0 when Qty is 0
    double amount = 0;       // G: Qty * F
};
SpecLineFigures LineFigures(const OrderLine &line, float additionRate);
// The total rows of a section's sheet and PDF page. "Итого" adds the column of amounts: in the
// lines' one currency, or, when the section mixes currencies, each amount at the order's rate in
// roubles. The discount is in the same currency; the amount to pay is the section's (CostOfSection),
// as the title sheet counts it.
struct SpecSectionTotals {
    std::uint8_t currency = CurrencyRouble;
    bool mixed = false;
    double lines = 0;    // "Итого"
    double discount = 0; // the discount row, positive
    double afterDiscount() const { return app::RoundMoney(lines - discount, 2); } // "Всего"
    double toPay = 0;                                                             // roubles, whole
    QString linesFormula; // "Итого" as a formula over the amounts from firstRow (1-based)
};
SpecSectionTotals SectionTotals(const SectionLines &section, const std::array<float, 3> &rates, int firstRow);
// Roubles to pay for a section: its lines with their additions, less its discount, rounded up.
double SectionToPay(const SectionLines &section, const std::array<float, 3> &rates);

} // namespace orders
