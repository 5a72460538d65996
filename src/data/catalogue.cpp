#include "data/catalogue.h"

#include "data/fichierini.h"
#include "data/tr.h"

#include <QFile>

namespace {

const QString CleCommande = QStringLiteral("Command");

} // namespace

// The usual ordinate, the cycle RMS voltage, comes second: a channel whose
// meaning matches no entry opens the channel dialog on the second entry.
// The maxima are those of a classroom bench: signals of a few volts, from
// a few hertz to some ten kilohertz.
const std::vector<TDescriptionMesure> CatalogueDefaut = {
    {"Frequence", "f", "FREQ", "Hz", "Fréquence", true, ciFreq, 10000},
    {"Efficace", "U", "CRMS", "V", "Tension efficace", true, ciTensionEff, 5},
    {"Periode", "T", "PERI", "s", "Période", true, ciTemps, 0.01},
    {"Montee", "tm", "RISE", "s", "Temps de montée", true, ciTemps, 0.001},
    {"Descente", "td", "FALL", "s", "Temps de descente", true, ciTemps, 0.001},
    {"Moyenne", "Umoy", "MEAN", "V", "Tension moyenne", false, ciTension, 5},
    {"MoyenneCycle", "Umc", "CMEAN", "V", "Tension moyenne sur une période", false, ciTension, 5},
    {"CreteCrete", "Ucc", "PK2PK", "V", "Tension crête-crête", true, ciTension, 10},
    {"EfficaceEcran", "Ueff", "RMS", "V", "Tension efficace sur tout l'écran", true, ciTensionEff,
     5},
    {"Minimum", "Umin", "MINI", "V", "Tension minimale", false, ciTension, 5},
    {"Maximum", "Umax", "MAXI", "V", "Tension maximale", false, ciTension, 5},
    {"LargeurPositive", "tp", "PWIDTH", "s", "Largeur d'impulsion positive", true, ciTemps, 0.001},
    {"LargeurNegative", "tn", "NWIDTH", "s", "Largeur d'impulsion négative", true, ciTemps, 0.001},
};

bool SectionDeVoie(const QString& section) {
    const QString s = section.trimmed();
    for (const char* nom : {"Voie0", "Voie1", "Voie2"})
        if (s.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList SectionsDescription(const TFichierIni& ini) {
    QStringList sections;
    for (const QString& s : ini.ReadSections())
        if (!SectionDeVoie(s) && ini.ValueExists(s, CleCommande)) sections << s;
    return sections;
}

std::vector<TvoieTDS> LitCatalogue(const TFichierIni& ini) {
    std::vector<TvoieTDS> liste;
    for (const QString& s : SectionsDescription(ini)) {
        TvoieTDS d;
        d.Nom = ini.ReadString(s, QStringLiteral("Nom"), QString());
        d.Unite = ini.ReadString(s, QStringLiteral("Unite"), QString());
        d.Command = ini.ReadString(s, CleCommande, QString());
        d.TypeMesure = ini.ReadString(s, QStringLiteral("Type"), QString());
        d.Signif = ini.ReadString(s, QStringLiteral("Signif"), QString());
        d.Positive = ini.ReadBool(s, QStringLiteral("Positive"), true);
        d.CalculIncertitude =
            CalculIncertitudeDepuis(ini.ReadInteger(s, QStringLiteral("Incertitude"), 0), ciNone);
        d.maxi = ini.ReadFloat(s, QStringLiteral("Maxi"), 1);
        d.mini = d.Positive ? 0 : -d.maxi;
        liste.push_back(d);
    }
    return liste;
}

TEtatCatalogue InstalleCatalogueDefaut(const QString& cheminIni) {
    // A file that exists but cannot be read is never written blind.
    if (QFile::exists(cheminIni)) {
        QFile f(cheminIni);
        if (!f.open(QIODevice::ReadOnly)) return TEtatCatalogue::Echec;
    }
    TFichierIni ini(cheminIni);
    if (!SectionsDescription(ini).isEmpty()) return TEtatCatalogue::Present;
    for (const TDescriptionMesure& d : CatalogueDefaut) {
        // A section of that name without a "Command" key is the user's:
        // it stays as it is and the description takes the next free name.
        QString section = QString::fromLatin1(d.section);
        for (int n = 2; ini.SectionExists(section); ++n)
            section = QString::fromLatin1(d.section) + QString::number(n);
        ini.WriteString(section, QStringLiteral("Nom"), QString::fromUtf8(d.Nom));
        ini.WriteString(section, QStringLiteral("Unite"), QString::fromUtf8(d.Unite));
        ini.WriteString(section, CleCommande, QString::fromLatin1(d.Command));
        ini.WriteString(section, QStringLiteral("Signif"), QString::fromUtf8(d.Signif));
        ini.WriteBool(section, QStringLiteral("Positive"), d.Positive);
        ini.WriteInteger(section, QStringLiteral("Incertitude"), d.CalculIncertitude);
        ini.WriteFloat(section, QStringLiteral("Maxi"), d.maxi);
    }
    return ini.UpdateFile() ? TEtatCatalogue::Ecrit : TEtatCatalogue::Echec;
}

QString MessageCatalogueEndommage(const QString& cheminIni) {
    return Ondaxis::tr("Impossible : %1 endommagé").arg(cheminIni);
}

QString VerifieCatalogue(const QString& cheminIni) {
    QFile f(cheminIni);
    if (!f.open(QIODevice::ReadOnly)) return MessageCatalogueEndommage(cheminIni);
    f.close();
    return SectionsDescription(TFichierIni(cheminIni)).isEmpty()
               ? MessageCatalogueEndommage(cheminIni)
               : QString();
}
