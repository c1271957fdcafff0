#pragma once
// The title sheet of an order without its window: the order open in the design section (its row,
// its priced lines, the room fields of a new order), and what the sheet's buttons do with it - a
// new order, a derived one, opening, storing, re-pricing, the section additions and discounts, the
// line editors, the accessories added by hand, the room built for "Моделирование сцены" and the
// recovery copy of unsaved changes. Questions and messages go through app::ShowMsg, so the window
// shows them in its message box and tests answer them.

#include "orderheader.h"
#include "orderlines.h"
#include "recovery.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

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

// The room frames of a new order: sizes in centimetres as typed (0 for an empty field), colours.
struct RoomFields {
    bool makeRoom = true;
    double length = 400, width = 300, height = 250; // cm
    qint32 wallColor = 0, floorColor = 0;
};

class TitleSheet
{
public:
    explicit TitleSheet(scene::Scene &scene);

    scene::Scene &scene() { return m_scene; }
    const scene::Scene &scene() const { return m_scene; }

    // ---- the open order
    OrderHeader Header;
    OrderLines Lines;
    RoomFields Room;
    int CurSection = 1;      // 1..3
    bool LinesShown = false; // the lines state (else the title-only state of a new order)
    bool LinesStale = false; // the scene changed since the lines were built
    QString TraderCaption;   // "Дизайнер " + name

    qint64 CurOrderNr() const { return Header.nr; }
    bool OrderChanged() const;
    void SetChanged();
    // The customer's name, the title of the sheet's questions.
    QString questionTitle() const { return Header.name; }

    // ---- order buttons
    // "Создать новый заказ": asks to store unsaved changes first; false when the user cancelled or
    // the store failed.
    bool NewOrder(const QDate &today = QDate::currentDate());
    // "Сформировать новый на основании текущего".
    void DeriveOrder(const QDate &today = QDate::currentDate());
    // Asks to store unsaved changes before another order replaces this one; false to stop.
    bool SaveChangesFirst();
    // Opens stored order nr (after SaveChangesFirst); false with the message shown when it cannot.
    bool OpenOrder(qint64 nr);
    // "Сохранить": the whole order in one transaction; false with the message shown when it failed
    // (the order stays open and changed).
    bool Store();
    // Closing the sheet: true when it may close (nothing unsaved, stored, or "Нет").
    bool CanClose();

    // ---- the scene
    // "Моделирование сцены": the room colours, and a rectangular room of the frames' sizes when
    // "Создать комнату" is checked; then the lines state.
    void PrepareScene();
    // The lines again from the scene (the user's accessory lines, additions and discounts stay).
    void RefillLines();
    // The rates changed: the totals again.
    void RatesChanged();
    // The section's addition or discount chosen from its drop-down.
    void ChooseSectionRate(RateKind kind, const RateChoice &choice);

    // ---- price list
    // The user chose another price list: the session follows, and when the order has lines the
    // user is asked whether to re-price them.
    void ChangePriceList(int priceListNr, const QString &listName);

    // ---- lines of the current section
    const SectionLines &current() const { return Lines.section(CurSection); }
    int lineCount() const { return int(current().Lines.size()); }
    void CommitExtra(int line, double addSum, const QString &note);
    void SetNote(int line, const QString &note);
    bool SetQty(int line, double qty);
    // Section 3: a line for a picked accessory (never merged); its row.
    int AddAccessory(int objectNr, const QString &groupName);
    // Section 3: removes the line after asking; true when removed.
    bool DeleteLine(int line);
    // Whether the quantity of a line may be edited (a user line of section 3).
    bool QtyEditable(int line) const;

    // ---- the specification
    // The document of the order (or its drawings) under BasePath/documents.
    QString SpecificationFile(bool drawingsOnly = false) const;
    bool SpecificationExists() const;
    // "Cпецификация": writes the workbook and the PDF beside it and returns the workbook's path;
    // empty when nothing was written (the reason was shown). An existing document is overwritten
    // only after the user agreed, unless resave. colorPicture draws the coloured 3D view.
    QString MakeSpecification(bool resave, bool drawingsOnly,
                              const std::function<QImage(scene::Scene &, QString *)> &colorPicture);

    // ---- room frames
    // The room frames' sizes (cm) and colours as the defaults of the next orders.
    void StoreRoomSizeDefaults(double length, double width, double height);
    void StoreRoomColorDefaults();
    // The database the orders list works on.
    db::Database &database() const;

    // ---- recovery copy
    // This program's own copy (another copy of the program running at the same time has its own).
    QString recoveryPath() const;
    // Writes the copy when one is due (unsaved changes, the last copy old enough) or when forced.
    bool Autosave(const QDateTime &now = QDateTime::currentDateTimeUtc(), bool force = false);
    // The copy left by a program that no longer runs, if any: its question text
    // ("Восстановить ... ?"), empty for none. The copy is kept for Recover or DeclineRecovery.
    QString RecoveryQuestion();
    // Loads the offered copy as the open, unsaved order, which then keeps it as its own copy; false
    // with the message shown when it could not be loaded. While another program keeps the base
    // locked the user may try again; a copy that was not loaded for that reason stays for a later
    // start.
    bool Recover();
    // "Нет" to the question: the offered copy is removed.
    void DeclineRecovery();
    // Removes this program's own copy (the order was stored, dropped or closed).
    void DiscardRecovery();

private:
    void startNew(const QDate &today);
    void afterLoad(const OrderHeader &header, const OrderLines &lines);

    RecoverySlot &slot() const;

    scene::Scene &m_scene;
    AutosaveClock m_clock;
    mutable std::unique_ptr<RecoverySlot> m_slot;
    QString m_offered; // the left copy RecoveryQuestion asked about
};

// The default room colours and sizes as the room frames show them.
RoomFields RoomFieldsFromDefaults(const RoomDefaults &d);

} // namespace orders
