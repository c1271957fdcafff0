/*
 * Keeps one open order (its header row, priced lines and room fields) on top of a shared scene and
 * carries out the title sheet's actions on it. The changed flag lives in the scene's OrderChanged,
 * so SetChanged, Store, the loads and startNew all act on that one flag, and SaveChangesFirst
 * guards each action that replaces the order. startNew and afterLoad both reset the current
 * section, the lines state and the autosave clock; OpenOrder then marks the order unchanged, while
 * Recover marks it changed. The recovery copy goes through a RecoverySlot created on demand for
 * the session's data folder: RecoveryQuestion claims a left copy into m_offered, which Recover or
 * DeclineRecovery then consumes, and DiscardRecovery removes this program's own copy after a
 * store, a new order or closing.
 */
#include "titlesheet.h"

#include "database.h"
#include "orderrecovery.h"
#include "orderstore.h"
#include "pricecalc.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "specification.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QFileInfo>
#include <QTextStream>

namespace orders
{

namespace
{

// Only SaveChangesFirst asks this question.
const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");

// Failures that need no dialog go here: an unwritten or corrupt recovery copy, an unmoved copy, or
// a specification missing a picture.
void tellStderr(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
}

} // namespace

// Each stored size is divided by ten to give the centimetres the frames show, so a stored 4000
// becomes 400.0; StoreRoomSizeDefaults multiplies by ten again. makeRoom is always set.
RoomFields RoomFieldsFromDefaults(const RoomDefaults &d)
{
    RoomFields r;
    r.makeRoom = true;
    r.length = d.length / 10.0;
    r.width = d.width / 10.0;
    r.height = d.height / 10.0;
    r.wallColor = d.wallColor;
    r.floorColor = d.floorColor;
    return r;
}

// startNew reads the database, so it runs only with a workspace; without one, Header, Lines and
// Room keep their member defaults.
TitleSheet::TitleSheet(scene::Scene &scene) : m_scene(scene)
{
    if (m_scene.hasWorkspace()) startNew(QDate::currentDate());
}

bool TitleSheet::OrderChanged() const
{
    return m_scene.OrderChanged;
}

void TitleSheet::SetChanged()
{
    m_scene.OrderChanged = true;
}

// ---------------------------------------------------------------- order buttons

void TitleSheet::startNew(const QDate &today)
{
    app::Session &session = m_scene.session();
    db::Database &database = m_scene.workspace().database();
    // The scene is emptied before any field of the new order is set, so no object of the previous
    // order is left behind.
    m_scene.ClearScene();
    const RoomDefaults defaults = ReadRoomDefaults(database);
    // Each new order starts on the session's default list. SetPriceList fills session.PriceList,
    // which StartNewOrderLines prices from, so it must come before the lines are built.
    session.OrderPriceList = session.DefaultPriceList;
    app::SetPriceList(session.OrderPriceList, session.PriceList);
    Header = NewOrderHeader(session, defaults, today);
    TraderCaption = DesignerCaption(database, Header.trader);
    CurSection = 1;
    StartNewOrderLines(database, Lines, session.PriceList);
    CalcTotals(Lines, session.CurrRate);
    Room = RoomFieldsFromDefaults(defaults);
    // The scene's colours follow the room fields so the first PrepareScene and Store see the
    // defaults.
    m_scene.WallColor = Room.wallColor;
    m_scene.FloorColor = Room.floorColor;
    // Title-only state until PrepareScene switches to the lines.
    LinesShown = false;
    LinesStale = false;
    // A fresh order counts as unchanged, so closing at once asks nothing and Autosave writes no
    // copy.
    m_scene.OrderChanged = false;
    m_clock.reset();
}

bool TitleSheet::SaveChangesFirst()
{
    // Nothing unsaved: nothing to ask, go on.
    if (!OrderChanged()) return true;
    const short r = app::ShowMsg(kSaveQuestion, app::IconQuestion, app::ButtonsYesNoCancel, questionTitle());
    if (r == app::ResultCancel) return false;
    // Storing decides: a failed store stops the caller as a cancel would. Any other answer goes on
    // and the unsaved changes are given up.
    if (r == app::ResultFirst) return Store();
    return true;
}

bool TitleSheet::NewOrder(const QDate &today)
{
    // The open order keeps its own rates until it is replaced: a cancelled question leaves its
    // totals as they were, and a store writes the rates it was priced with.
    if (!SaveChangesFirst()) return false;
    app::LoadCurrencyRates(database(), m_scene.session());
    // The replaced order's recovery copy goes with it.
    DiscardRecovery();
    startNew(today);
    return true;
}

void TitleSheet::DeriveOrder(const QDate &today)
{
    // The header is rebuilt from the current one; the lines stay as they are.
    Header = DeriveOrderHeader(Header, m_scene.session(), today);
    TraderCaption = DesignerCaption(database(), Header.trader);
    // Not stored yet: closing asks about it like any other change.
    SetChanged();
}

// Unlike startNew, a loaded order goes straight into the lines state. The changed flag is left to
// the caller, since OpenOrder and Recover set it differently.
void TitleSheet::afterLoad(const OrderHeader &header, const OrderLines &lines)
{
    Header = header;
    Lines = lines;
    TraderCaption = DesignerCaption(database(), Header.trader);
    CurSection = 1;
    LinesShown = true;
    LinesStale = false;
    m_clock.reset();
}

bool TitleSheet::OpenOrder(qint64 nr)
{
    const OrderLoadResult r = LoadOrderWithLines(m_scene, nr);
    if (!r.ok) {
        app::ShowMsg(r.error, app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadScene"));
        // A load that ended half way leaves no order of its own on screen: a new one takes its place.
        if (r.header.nr == nr) startNew(QDate::currentDate());
        return false;
    }
    // Reached only after a successful load; when r.header.nr differs from nr after a failure, the
    // sheet's own fields are left untouched.
    DiscardRecovery();
    afterLoad(r.header, r.lines);
    // A freshly opened order matches what is stored.
    m_scene.OrderChanged = false;
    // Load warnings are shown after the order is in place, one per line, titled with the
    // customer's name.
    if (!r.messages.isEmpty())
        app::ShowMsg(r.messages.join(QLatin1Char('\n')), app::IconExclamation, app::ButtonsOk,
                     QStringLiteral("Загрузка ") + r.header.name);
    return true;
}

bool TitleSheet::Store()
{
    // Without a workspace there is no database and the "not open" text in error is what the user
    // sees.
    db::Database *database = m_scene.hasWorkspace() ? &m_scene.workspace().database() : nullptr;
    const QString title = QStringLiteral("Сохранение заказа");
    QString error = QStringLiteral("База данных не открыта");
    if (database) {
        // The scene's colours go into the header before each attempt, so the stored row holds what
        // the scene shows.
        Header.wallColor = m_scene.WallColor;
        Header.floorColor = m_scene.FloorColor;
        // Repeats only while the store reports the base busy and the user answers with the first
        // button; any other failure leaves the loop for the error message, and a declined retry
        // returns false with no further message.
        for (;;) {
            const StoreOrderResult r = StoreOrder(*database, m_scene, Header, Lines);
            if (r.ok) {
                // A stored order needs no recovery copy.
                m_scene.OrderChanged = false;
                DiscardRecovery();
                return true;
            }
            if (!r.busy) {
                error = r.error;
                break;
            }
            // Another program writes to the base: nothing was written, the user may try again.
            if (app::ShowMsg(db::busyText() + QStringLiteral("\nЗаказ не сохранён. Повторить сохранение?"),
                             app::IconExclamation, app::ButtonsYesNo, title) != app::ResultFirst)
                return false;
        }
    }
    app::ShowMsg(QStringLiteral("Заказ не сохранён: ") + error, app::IconCritical, app::ButtonsOk, title);
    return false;
}

bool TitleSheet::CanClose()
{
    if (!SaveChangesFirst()) return false;
    // Reached after the store or after "no": either way the own copy is removed, so a closed
    // program leaves nothing to offer at the next start.
    DiscardRecovery();
    return true;
}

// ---------------------------------------------------------------- the scene

void TitleSheet::PrepareScene()
{
    m_scene.WallColor = Room.wallColor;
    m_scene.FloorColor = Room.floorColor;
    // A room is built only when the frames ask for one and the scene has no walls yet, so coming
    // back to the scene does not build a second room.
    if (Room.makeRoom && m_scene.Walls.empty()) {
        // Centimetres are multiplied by ten and rounded, so 400.4 cm becomes 4004. ValidRoomSizes
        // also gets the scene's current RoomHeight, and its result replaces it.
        const scene::RoomSizes s =
            scene::ValidRoomSizes(int(std::lround(Room.length * 10)), int(std::lround(Room.width * 10)),
                                  float(Room.height * 10), m_scene.RoomHeight);
        m_scene.RoomHeight = s.height;
        scene::MakeRectRoom(m_scene, s.length, s.width);
        // A built room is a change to the order.
        SetChanged();
    }
    // Only the first visit selects section 1; later visits keep the section the user chose.
    if (!LinesShown) {
        LinesShown = true;
        CurSection = 1;
    }
    RefillLines();
}

void TitleSheet::RefillLines()
{
    // LinesStale is cleared only after the lines are rebuilt from the scene.
    ReFillData(m_scene, Lines);
    LinesStale = false;
}

void TitleSheet::RatesChanged()
{
    // Index 0 is kept as the dollar and 1 as the euro, so a store records the rates the totals
    // were computed with. The order is not marked changed here.
    Header.dollar = m_scene.session().CurrRate[0];
    Header.euro = m_scene.session().CurrRate[1];
    CalcTotals(Lines, m_scene.session().CurrRate);
}

void TitleSheet::ChooseSectionRate(RateKind kind, const RateChoice &choice)
{
    // The choice applies to the current section only; the totals of all sections are recomputed.
    ChooseRate(Lines.section(CurSection), kind, choice);
    SetChanged();
    CalcTotals(Lines, m_scene.session().CurrRate);
}

void TitleSheet::ChangePriceList(int priceListNr, const QString &listName)
{
    app::Session &session = m_scene.session();
    // Returns only when both the session and the header already use this list; a mismatch in
    // either still updates both.
    if (priceListNr == session.OrderPriceList && priceListNr == Header.priceListNr) return;
    session.OrderPriceList = short(priceListNr);
    app::SetPriceList(session.OrderPriceList, session.PriceList);
    Header.priceListNr = priceListNr;
    SetChanged();
    // With no lines the new list is recorded without asking.
    if (Lines.empty()) return;
    // Only the first button re-prices; otherwise the lines keep their prices. The order is already
    // marked changed above.
    if (app::ShowMsg(QStringLiteral("Заменить цены объектов заказа ценами из прайс-листа ") + QChar(34) +
                         listName + QChar(34) + QStringLiteral("?"),
                     app::IconQuestion, app::ButtonsYesNo,
                     QStringLiteral("Смена прайс-листа")) == app::ResultFirst)
        RepriceOrder(m_scene, Lines);
}

// ---------------------------------------------------------------- lines

void TitleSheet::CommitExtra(int line, double addSum, const QString &note)
{
    // The sum is narrowed to float; section and row checks are left to CommitLineExtra.
    CommitLineExtra(m_scene, Lines, CurSection, line, float(addSum), note);
}

void TitleSheet::SetNote(int line, const QString &note)
{
    const SectionLines &s = current();
    // Section 3 lines take no note, and a row outside the section is ignored.
    if (CurSection == 3 || line < 0 || line >= int(s.Lines.size())) return;
    // An unchanged note does not mark the order changed.
    if (LineNote(m_scene, s.Lines[size_t(line)]) == note) return;
    SetLineNote(m_scene, s.Lines[size_t(line)], note);
    SetChanged();
}

bool TitleSheet::QtyEditable(int line) const
{
    const SectionLines &s = current();
    // Editable only in section 3, for a row in range whose line is not Special.
    return CurSection == 3 && line >= 0 && line < int(s.Lines.size()) && !s.Lines[size_t(line)].Special;
}

bool TitleSheet::SetQty(int line, double qty)
{
    if (!QtyEditable(line) || qty < 0) return false;
    // QtyEditable passed, so the section is 3 and the row is valid. The comparison is in float:
    // 2.0000001 narrows to 2.0f and counts as unchanged.
    if (Lines.section(3).Lines[size_t(line)].Qty == float(qty)) return true;
    SetLineQty(Lines, line, float(qty), m_scene.session().CurrRate);
    SetChanged();
    return true;
}

int TitleSheet::AddAccessory(int objectNr, const QString &groupName)
{
    // Always section 3, whatever section is current.
    SectionLines &s = Lines.section(3);
    OrderLine l = AccessoryLine(database(), objectNr, m_scene.session().PriceList, groupName);
    // The line is reset to a plain user line of quantity 1 with no addition, and its sum
    // recomputed before the totals.
    l.Qty = 1;
    l.AddSum = 0;
    l.Special = false;
    l.LineType = LineTypeNone;
    l.recalcSum();
    s.Lines.push_back(std::move(l));
    CalcTotals(Lines, m_scene.session().CurrRate);
    SetChanged();
    // The new row is the last one: with four lines before, it returns 4.
    return int(s.Lines.size()) - 1;
}

bool TitleSheet::DeleteLine(int line)
{
    SectionLines &s = Lines.section(CurSection);
    // Only section 3 lines can be removed, and only a row in range.
    if (CurSection != 3 || line < 0 || line >= int(s.Lines.size())) return false;
    if (app::ShowMsg(QStringLiteral("Удалить ") + s.Lines[size_t(line)].Name + QStringLiteral("?"),
                     app::IconQuestion, app::ButtonsYesNo,
                     QStringLiteral("Удаление объектов")) != app::ResultFirst)
        return false;
    s.Lines.erase(s.Lines.begin() + line);
    CalcTotals(Lines, m_scene.session().CurrRate);
    SetChanged();
    return true;
}

// ---------------------------------------------------------------- the specification

QString TitleSheet::SpecificationFile(bool drawingsOnly) const
{
    return SpecificationPath(m_scene.session().BasePath, Header.nr, drawingsOnly);
}

bool TitleSheet::SpecificationExists() const
{
    // An order never stored (nr of zero or less) has no document.
    return Header.nr > 0 && QFileInfo::exists(SpecificationFile());
}

QString TitleSheet::MakeSpecification(bool resave, bool drawingsOnly,
                                      const std::function<QImage(scene::Scene &, QString *)> &colorPicture)
{
    const QString title = QStringLiteral("Формирование спецификации");
    // live is true when at least one scene object is not deleted; drawings need such an object,
    // the full document needs HasSpecificationContent.
    bool live = false;
    for (const scene::SceneObj &o : m_scene.SceneObjs)
        live = live || !o.Deleted;
    if (!HasSpecificationContent(m_scene, Lines) || (drawingsOnly && !live)) {
        app::ShowMsg(QStringLiteral("Проект не содержит объектов"), app::IconInformation, app::ButtonsOk,
                     title);
        return {};
    }
    const QString path = SpecificationFile(drawingsOnly);
    // The overwrite question is asked only for the full document without resave; a drawings file
    // is replaced without asking.
    if (!resave && !drawingsOnly && QFileInfo::exists(path) &&
        app::ShowMsg(QStringLiteral("По данному заказу существует сформированный документ.") + QChar(10) +
                         QStringLiteral("Вы действительно хотите перезаписать существующий файл?"),
                     app::IconQuestion, app::ButtonsYesNo, title) != app::ResultFirst)
        return {};
    QString designer = TraderCaption;
    // "Дизайнер " is nine characters, so mid(9) keeps only the name.
    if (designer.startsWith(QStringLiteral("Дизайнер "))) designer = designer.mid(9);
    const SpecificationInput in =
        PrepareSpecification(m_scene, Header, Lines, designer, drawingsOnly, colorPicture);
    QString error;
    if (!WriteSpecification(in, path, &error)) {
        app::ShowMsg(QStringLiteral("Документ не записан: ") + error, app::IconCritical, app::ButtonsOk,
                     title);
        return {};
    }
    // Missing pictures do not fail the document; they are reported on standard error and the path
    // is still returned.
    if (!in.pictures.missing.isEmpty())
        tellStderr(QStringLiteral("Спецификация без рисунка: ") + in.pictures.missing);
    return path;
}

// ---------------------------------------------------------------- room frames

void TitleSheet::StoreRoomSizeDefaults(double length, double width, double height)
{
    // Centimetres times ten, the inverse of RoomFieldsFromDefaults.
    WriteRoomSizeDefaults(database(), length * 10, width * 10, height * 10);
}

void TitleSheet::StoreRoomColorDefaults()
{
    WriteRoomColorDefaults(database(), Room.wallColor, Room.floorColor);
}

db::Database &TitleSheet::database() const
{
    // Needs a workspace; unlike Store it does not check for one.
    return m_scene.workspace().database();
}

// ---------------------------------------------------------------- recovery copy

RecoverySlot &TitleSheet::slot() const
{
    // The slot is rebuilt when the session's data folder differs, so the copy always follows the
    // current folder; m_slot is mutable so const callers can create it.
    const QString folder = m_scene.session().DataFolder();
    if (!m_slot || m_slot->dataFolder() != folder) m_slot = std::make_unique<RecoverySlot>(folder);
    return *m_slot;
}

QString TitleSheet::recoveryPath() const
{
    return slot().path();
}

bool TitleSheet::Autosave(const QDateTime &now, bool force)
{
    // Nothing unsaved, nothing to copy.
    if (!OrderChanged()) return false;
    // force skips the clock's interval.
    if (!force && !m_clock.due(true, now)) return false;
    QString error;
    // A copy of the header takes the scene's colours, so Header itself is left as it was.
    OrderHeader h = Header;
    h.wallColor = m_scene.WallColor;
    h.floorColor = m_scene.FloorColor;
    if (!WriteOrderRecovery(recoveryPath(), m_scene, h, Lines, &error)) {
        tellStderr(QStringLiteral("Копия несохранённого заказа не записана: ") + error);
        // Tried now; the next try waits its turn rather than every tick.
        m_clock.written(now);
        return false;
    }
    // The clock is advanced after a write, so the next copy waits its interval.
    m_clock.written(now);
    return true;
}

QString TitleSheet::RecoveryQuestion()
{
    RecoverySlot &own = slot();
    // A copy offered earlier but not answered is released first, so repeated calls never hold two
    // claims.
    if (!m_offered.isEmpty()) own.release(m_offered);
    m_offered.clear();
    // The first copy that can be claimed and read is offered; unreadable ones are released and
    // skipped.
    for (const QString &path : own.leftCopies()) {
        if (!own.claim(path)) continue; // another program starting now offers it
        const std::optional<RecoveryInfo> info = ReadRecoveryInfo(path);
        if (!info) {
            tellStderr(QStringLiteral("Копия несохранённого заказа повреждена и не будет предложена: ") +
                       path);
            own.release(path);
            continue;
        }
        m_offered = path;
        // The number appears only when both nr and num are positive: num 17 and name "X" give "№
        // 17 «X»", then the saved time in local time when known.
        QString what = info->nr > 0 && info->num > 0 ? QStringLiteral("№ %1 ").arg(info->num) : QString();
        what += info->name.isEmpty() ? QStringLiteral("(без имени)") : QStringLiteral("«%1»").arg(info->name);
        if (info->saved.isValid())
            what += QStringLiteral(" от ") +
                    info->saved.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        return QStringLiteral("Восстановить несохранённые изменения заказа %1?").arg(what);
    }
    return {};
}

bool TitleSheet::Recover()
{
    const QString path = m_offered;
    const QString title = QStringLiteral("Восстановление заказа");
    OrderLoadResult r;
    bool busy = false;
    // Retries while the base is busy and the user answers with the first button.
    for (;;) {
        r = LoadOrderRecovery(m_scene, path, &busy);
        if (r.ok || !busy) break;
        if (app::ShowMsg(db::busyText() + QStringLiteral("\nПовторить восстановление заказа?"),
                         app::IconExclamation, app::ButtonsYesNo, title) != app::ResultFirst)
            break;
    }
    if (!r.ok) {
        // A busy base leaves the copy intact and releases it; any other failure drops the copy.
        if (busy) {
            // The copy is as it was: a later start offers it again.
            slot().release(path);
            app::ShowMsg(QStringLiteral("Несохранённые изменения не восстановлены: база данных занята. Копия "
                                        "сохранена и будет предложена при следующем запуске."),
                         app::IconExclamation, app::ButtonsOk, title);
        } else {
            app::ShowMsg(QStringLiteral("Несохранённые изменения не восстановлены: ") + r.error,
                         app::IconCritical, app::ButtonsOk, title);
            slot().drop(path);
        }
        m_offered.clear();
        // Either way a new order takes the place of whatever was half loaded.
        startNew(QDate::currentDate());
        return false;
    }
    m_offered.clear();
    // Recovered, not stored: the copy becomes this program's own and stays until the order is
    // stored or dropped.
    if (!slot().adopt(path)) tellStderr(QStringLiteral("Копия несохранённого заказа не перенесена: ") + path);
    afterLoad(r.header, r.lines);
    // The recovered order counts as changed, so closing asks to store it.
    m_scene.OrderChanged = true;
    if (!r.messages.isEmpty())
        app::ShowMsg(r.messages.join(QLatin1Char('\n')), app::IconExclamation, app::ButtonsOk,
                     QStringLiteral("Загрузка ") + r.header.name);
    return true;
}

void TitleSheet::DeclineRecovery()
{
    // Only the offered left copy is removed, never this program's own.
    if (!m_offered.isEmpty()) slot().drop(m_offered);
    m_offered.clear();
}

void TitleSheet::DiscardRecovery()
{
    // The clock starts over so the next order's first copy waits its full turn.
    RemoveRecoveryCopy(recoveryPath());
    m_clock.reset();
}

} // namespace orders
