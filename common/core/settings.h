#pragma once
// Process-wide settings read once at start: base folder, section flags, currency rates, price
// lists, the designer and the parameters of the current suite.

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

// Folder holding data/, xfiles/, pictures/, templates/, documents/, Help/; never ends with "/".
extern QString BasePath;

extern bool CtrMode;   // "Конструирование макетов"
extern bool XEditMode; // "Редактирование макетов X"
extern bool XMode;     // design window without an order
extern bool SetupMode; // "Модификация справочников"

// 0 dollar, 1 euro, 2 rouble (always 1)
extern std::array<float, 3> CurrRate;

extern short DefaultPriceList;
extern short OrderPriceList;
extern short PriceList;

extern short DesignerNr;
extern QString DesignerName;

extern SuiteParamsRec SuiteParams;
extern short CurrentSuite;
// The frame colour the facade builder gives new objects; follows the suite's FrameColor.
extern std::int32_t FrontBuilderFrameColor;

// The database password for engines that have one. The embedded file has none; kept as a setting
// (ZOLVIK_DB_PASSWORD overrides it) so that a server engine can use it later.
QString DatabasePassword();

// Paths under the base folder.
QString DataFolder();                                               // BasePath/data
QString DatabasePath(const QString &name = QStringLiteral("Data")); // BasePath/data/<name>.db
QString HelpFile();

// Resets every setting to its start value (tests).
void ResetSettings();

} // namespace app
