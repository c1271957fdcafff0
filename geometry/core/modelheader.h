#pragma once
// ModelHeader: the header of the maket being constructed (name, mounting height, wall gaps,
// orientation) and the rules of the window that edits it: reading the typed fields, refusing an
// empty name, and storing the header as an objmodel row.

#include <QString>
#include <QStringList>
#include <functional>

namespace db
{
class Database;
}

namespace geometry
{

struct ModelHeader {
    qint64 Nr = 0; // objmodel.Nr; 0 while the maket has not been stored
    QString Name;
    int Type = 1;                         // 1 a maket of boards, 2 an .x model
    double PlaceHeight = 0;               // mm
    int dLeft = 0, dBack = 0, dRight = 0; // mm
    int orientation = 0;                  // 0 "Не меняется", 1 "Левый", 2 "Правый"
};

// What the window was opened for.
enum class HeaderPurpose {
    EditProperties, // the properties of the maket on screen
    Save,           // name it before it is stored
    SaveAsNew,      // store it under a new name: a new model is made
    XModel,         // a new header for an .x model (or the current one, when editing)
};

// The window's fields as typed: lengths in cm with one decimal.
struct HeaderFields {
    QString name;
    QString placeHeight;
    QString left, back, right;
    int orientation = -1; // index of the chosen entry; -1 none
};

constexpr int HeaderNameMaxLength = 50;

QStringList OrientationNames();
// A typed number as the windows read it: "0" + text, so an empty field reads 0; both the locale's
// separator and a dot are taken as the decimal point; anything unreadable reads 0.
double ReadTypedNumber(const QString &text);
// The fields shown for an existing header: mm / 10 with one decimal.
HeaderFields FieldsFromHeader(const ModelHeader &header);
// Checks and takes the fields into the header. Returns the message to show ("" when accepted);
// on a refusal the header is left as it was.
QString ApplyHeaderFields(const HeaderFields &fields, ModelHeader &header);
// The design window's caption after editing the properties.
QString ConstructorCaption(const ModelHeader &header);

// ---- storage (objmodel); failures of the database are thrown as db::DbError
bool LoadModelHeader(db::Database &db, qint64 nr, ModelHeader &header);
// Another model of the same name (case-insensitive, leading blanks ignored); 0 when none.
qint64 FindModelByName(db::Database &db, const QString &name, qint64 exceptNr = 0);
// Adds a row (Nr := highest + 1) when the header has no Nr or asNew is set, else edits the row;
// writes Name, Type, PlaceHeight, dLeft, dBack, dRight, orientation and dtchange. Returns the Nr.
qint64 StoreModelHeader(db::Database &db, ModelHeader &header, bool asNew = false);
// Deletes the objmodel row `nr` (the header of a maket whose parts could not be stored).
void DeleteModelHeader(db::Database &db, qint64 nr);

// The same for the windows, which may have no base (null): then the header is left as it was and
// false is returned.
bool LoadModelHeaderIfOpen(db::Database *db, qint64 nr, ModelHeader &header);
// Takes back the header row added for a maket that then failed to store: true when a database is
// given (the row is gone, or its deletion failed too; the store's own failure has been reported).
bool DiscardAddedModelHeader(db::Database *db, qint64 nr);

// The OK of the window. Takes the fields into the header; for Save, SaveAsNew and XModel writes the
// objmodel row (the maket's own Type is kept; an .x header gets Type 2). When another model has
// the same name, confirmReplace(its Nr) decides: true stores over that model, false leaves the
// window open. `message` is set when the fields are refused or the database failed.
enum class HeaderOutcome { Accepted, Refused, Declined };
struct HeaderResult {
    HeaderOutcome outcome = HeaderOutcome::Refused;
    QString message;
    bool nameFault = false; // the focus goes back to the name
};
HeaderResult AcceptHeader(const HeaderFields &fields, ModelHeader &header, HeaderPurpose purpose,
                          db::Database *db, const std::function<bool(qint64 otherNr)> &confirmReplace = {});
} // namespace geometry
