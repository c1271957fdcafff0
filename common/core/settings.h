#pragma once
// The session of a run: base folder, section flags, currency rates, price lists, the designer and
// the parameters of the current suite.

#include <QString>
#include <array>
#include <cstdint>

namespace app
{

// Parameters of the current suite, one per field of table suite.
struct SuiteParamsRec {
    std::int32_t FrontColor = 0, FrontColorNr = 0;
    std::int32_t FrameColor = 0, FrameColorNr = 0;
    std::int32_t FilColor = 0, FilColorNr = 0;
    bool FilColorEqFrontColor = false;
    std::int32_t GlassNr = 0;
    std::int32_t dhandlebig = 0, dhandlelittle = 0;
    short hndFront = 0, hndFrontWthInsert = 0, hndDrawer = 0;
    std::int32_t TableDeskColor = 0, TableDeskColornr = 0;
    short DhHLeft = 0, DhVLeft = 0, DhHTop = 0, DhVTop = 0;
    bool DhHCenter = false, DhVCenter = false;
    bool GlassFrontAsEntire = false, OpenFrameAsEntire = false, OpenFrameAsGlass = false,
         GlassFrameAsEntire = false;
    std::int32_t FrontColorCgGlass = 0, FrontColorNrCgGlass = 0;
    std::int32_t FrameColorCgGlass = 0, FrameColorNrCgGlass = 0;
    std::int32_t FrameColorCgOpen = 0, FrameColorNrCgOpen = 0;
};

// What one run of the program works with: the base folder, the section flags, currency rates,
// price lists, the designer and the parameters of the current suite. Passed to whatever needs it;
// a scene follows the session it was made for.
struct Session {
    // Folder holding data/, xfiles/, pictures/, templates/, documents/, Help/; never ends with "/".
    QString BasePath;

    bool CtrMode = false;   // "Конструирование макетов"
    bool XEditMode = false; // "Редактирование макетов X"
    bool XMode = false;     // design window without an order
    bool SetupMode = false; // "Модификация справочников"

    // 0 dollar, 1 euro, 2 rouble (always 1)
    std::array<float, 3> CurrRate{1, 1, 1};

    short DefaultPriceList = 1;
    short OrderPriceList = 1;
    short PriceList = 1;

    short DesignerNr = 0;
    QString DesignerName;

    SuiteParamsRec SuiteParams;
    short CurrentSuite = -1;
    // The frame colour the facade builder gives new objects; follows the suite's FrameColor.
    std::int32_t FrontBuilderFrameColor = 0;

    // Paths under the base folder.
    QString DataFolder() const;                                               // BasePath/data
    QString DatabasePath(const QString &name = QStringLiteral("Data")) const; // BasePath/data/<name>.db
    QString HelpFile() const;
};

// The session of the running program. Only the start-up and the windows reach it this way; the
// cores get the session (or a scene that has one) from their caller.
Session &session();

// The database password for engines that have one. The embedded file has none; kept as a setting
// (ZOLVIK_DB_PASSWORD overrides it) so that a server engine can use it later.
QString DatabasePassword();

// Resets the program's session to its start values (tests).
void ResetSettings();

} // namespace app
