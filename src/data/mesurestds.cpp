#include "data/mesurestds.h"

const TTypeMesureTDS TypesMesureTDS[] = {
    {"FREQuency", "Hz"}, {"PERIod", "s"}, {"MEAN", "V"},    {"CMEan", "V"},     {"PK2pk", "V"},
    {"CRMs", "V"},       {"RMS", "V"},    {"MINImum", "V"}, {"MAXImum", "V"},   {"RISe", "s"},
    {"FALL", "s"},       {"PWIdth", "s"}, {"NWIdth", "s"},  {nullptr, nullptr},
};

bool MnemoniqueCorrespond(const QString& mot, const QString& modele) {
    qsizetype court = 0;
    while (court < modele.size() && !modele[court].isLower())
        ++court;
    const QString texte = mot.toUpper();
    return texte.size() >= court && modele.toUpper().startsWith(texte) &&
           texte.startsWith(QStringView(modele).left(court));
}

const TTypeMesureTDS* TrouveTypeMesure(const QString& mot) {
    const QString t = mot.trimmed();
    for (const TTypeMesureTDS* m = TypesMesureTDS; m->modele; ++m)
        if (MnemoniqueCorrespond(t, QLatin1String(m->modele))) return m;
    return nullptr;
}
