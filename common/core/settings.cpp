#include "settings.h"

#include <QByteArray>

namespace app
{

QString BasePath;
bool CtrMode = false;
bool XEditMode = false;
bool XMode = false;
bool SetupMode = false;
std::array<float, 3> CurrRate{1, 1, 1};
short DefaultPriceList = 1;
short OrderPriceList = 1;
short PriceList = 1;
short DesignerNr = 0;
QString DesignerName;
SuiteParamsRec SuiteParams;
short CurrentSuite = -1;
std::int32_t FrontBuilderFrameColor = 0;

QString DatabasePassword()
{
    const QByteArray env = qgetenv("ZOLVIK_DB_PASSWORD");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return QStringLiteral("Hexa9PlumbQorvinTed");
}

QString DataFolder()
{
    return BasePath + QStringLiteral("/data");
}

QString DatabasePath(const QString &name)
{
    return DataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
}

QString HelpFile()
{
    return BasePath + QStringLiteral("/Help/Zolvik.chm");
}

void ResetSettings()
{
    BasePath.clear();
    CtrMode = XEditMode = XMode = SetupMode = false;
    CurrRate = {1, 1, 1};
    DefaultPriceList = OrderPriceList = PriceList = 1;
    DesignerNr = 0;
    DesignerName.clear();
    SuiteParams = SuiteParamsRec{};
    CurrentSuite = -1;
    FrontBuilderFrameColor = 0;
}

} // namespace app
