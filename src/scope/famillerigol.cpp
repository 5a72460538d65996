// The Rigol DS1000Z / MSO1000Z family: the exchanges of the Rigol
// "MSO1000Z/DS1000Z Series Programming Guide", binary curves (BYTE) read as
// IEEE 488.2 definite blocks.
//
// Forms used, by section of the guide:
//   :WAVeform:SOURce CHANnel<n>, :WAVeform:MODE NORMal, :WAVeform:FORMat BYTE
//     ("procedures of the screen waveform data reading", :WAVeform:DATA?);
//   :WAVeform:PREamble?   ten items "<format>,<type>,<points>,<count>,
//     <xincrement>,<xorigin>,<xreference>,<yincrement>,<yorigin>,<yreference>";
//   :WAVeform:DATA?       "#9000001200" + 1200 bytes + LF;
//   :CHANnel<n>:DISPlay?  1 or 0;   :CHANnel<n>:SCALe? and :OFFSet? volts
//     in scientific notation ("1.000000e+00");
//   :TIMebase[:MAIN]:SCALe?  seconds per division;  :TIMebase:MODE MAIN|XY|ROLL;
//   :TRIGger:EDGe:SOURce CHANnel<n>;  :TRIGger:SWEep AUTO|NORMal|SINGle;
//   :TRIGger:STATus?  TD, WAIT, RUN, AUTO or STOP;  :SINGle, :RUN;
//   :MEASure:ITEM? <item>,<src>  a real in scientific notation, 9.9E37 when
//     the scope cannot measure.
// The screen has 12 horizontal divisions and 8 vertical ones; the modes
// expect +-5 divisions of the trace's zero as on the TDS, so a curve's
// bottom and top are -5 and +5 x volts/div, as the TDS family gives them.

#include "scope/famillerigol.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "transport/blocbinaire.h"
#include "scope/echange.h"
#include "scope/reponses.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr double PasDeValeur = 1e37; // above it, the scope's 9.9E37 "no value"

// The counted words of the messages ("2 éléments", "1 item").
const char* const Elements = QT_TRANSLATE_N_NOOP("Ondaxis", "%n élément(s)");

// Names of the preamble's items, as the guide writes them.
constexpr const char* NomsItems[ItemsPreambuleRigol] = {
    "<format>",  "<type>",       "<points>",     "<count>",   "<xincrement>",
    "<xorigin>", "<xreference>", "<yincrement>", "<yorigin>", "<yreference>"};

int EntierItem(const QStringList& items, int k) {
    try {
        return LitEntier(items[k]);
    } catch (const EConvertError&) {
        throw Erreur(QStringLiteral("Préambule de courbe illisible : %1 vaut « %2 », qui n'est pas "
                                    "un entier.")
                         .arg(QLatin1String(NomsItems[k]), MontreReponse(items[k], 60)));
    }
}

double ReelItem(const QStringList& items, int k) {
    bool ok = false;
    // The C locale: a point whatever the process locale.
    const double x = QLocale::c().toDouble(QStringView(items[k]).trimmed(), &ok);
    if (!ok || !std::isfinite(x))
        throw Erreur(QStringLiteral("Préambule de courbe illisible : %1 vaut « %2 », qui n'est pas "
                                    "un nombre fini.")
                         .arg(QLatin1String(NomsItems[k]), MontreReponse(items[k], 60)));
    return x;
}

void VerifieItem(bool correct, int k, const QString& valeur, const QString& attendu) {
    if (!correct)
        throw Erreur(QStringLiteral("Préambule de courbe incorrect : %1 vaut %2, %3.")
                         .arg(QLatin1String(NomsItems[k]), valeur, attendu));
}

QString NomFormat(int format) {
    switch (format) {
    case 0:
        return QStringLiteral("BYTE");
    case 1:
        return QStringLiteral("WORD");
    case 2:
        return QStringLiteral("ASC");
    default:
        break;
    }
    return QStringLiteral("?");
}

} // namespace

TPreambuleRigol LitPreambuleRigol(const QString& reponse) {
    if (reponse.trimmed().isEmpty())
        throw Erreur(QStringLiteral("Préambule de courbe vide : l'oscilloscope n'a rien envoyé."));
    const QStringList items = DecoupeReponse(reponse, QChar(','));
    if (items.size() != ItemsPreambuleRigol)
        throw Erreur(Ondaxis::tr("Préambule de courbe de %1 au lieu de %2 : « %3 ».")
                         .arg(Ondaxis::Compte(items.size(), Elements))
                         .arg(ItemsPreambuleRigol)
                         .arg(MontreReponse(reponse, 60)));
    TPreambuleRigol p;
    p.format = EntierItem(items, 0);
    VerifieItem(p.format >= 0 && p.format <= 2, 0, QString::number(p.format),
                QStringLiteral("hors de 0 (BYTE), 1 (WORD) et 2 (ASC)"));
    p.type = EntierItem(items, 1);
    VerifieItem(p.type >= 0 && p.type <= 2, 1, QString::number(p.type),
                QStringLiteral("hors de 0 (NORMal), 1 (MAXimum) et 2 (RAW)"));
    p.points = EntierItem(items, 2);
    VerifieItem(p.points >= 1, 2, QString::number(p.points), QStringLiteral("au moins 1 attendu"));
    p.moyennes = EntierItem(items, 3);
    VerifieItem(p.moyennes >= 1, 3, QString::number(p.moyennes),
                QStringLiteral("au moins 1 attendu"));
    p.xIncrement = ReelItem(items, 4);
    VerifieItem(p.xIncrement >= 0, 4, QString::number(p.xIncrement),
                QStringLiteral("positif ou nul attendu"));
    p.xOrigine = ReelItem(items, 5);
    p.xReference = ReelItem(items, 6);
    p.yIncrement = ReelItem(items, 7);
    p.yOrigine = ReelItem(items, 8);
    p.yReference = ReelItem(items, 9);
    return p;
}

int CourbeRigol(const QByteArray& reponse, const TPreambuleRigol& p, VecteurOsc& valeur,
                VecteurOsc& valeurT) {
    if (p.format != 0)
        throw Erreur(QStringLiteral("Courbe au format %1 (%2) au lieu de BYTE (0) : le réglage "
                                    ":WAV:FORM BYTE n'a pas été pris.")
                         .arg(p.format)
                         .arg(NomFormat(p.format)));
    if (p.points > TailleVecteur)
        throw Erreur(Ondaxis::tr("Courbe de %1 annoncés par le préambule, au plus %2.")
                         .arg(Ondaxis::Compte(p.points, Ondaxis::Points))
                         .arg(TailleVecteur));
    // The guide's block: "#9" and nine digits from the first byte, one byte
    // a point (BYTE), then the LF that ends every reply.
    TReglesBloc regles;
    regles.debut = 0;
    regles.maxi = TailleVecteur;
    regles.indefiniAdmis = false;
    regles.finLigneExigee = true;
    // Real units send a padding byte after the LF at times: it is this
    // reply's, never an error.
    regles.octetDeBourrage = true;
    const QByteArray donnees = LitBlocBinaire(reponse, regles);
    if (donnees.size() != p.points)
        throw Erreur(Ondaxis::tr("Courbe de %1 alors que le préambule annonce %2.")
                         .arg(Ondaxis::Compte(donnees.size(), Ondaxis::Octets),
                              Ondaxis::Compte(p.points, Ondaxis::Points)));
    const int n = EchantillonsDansVecteur(donnees, TCodageEchantillons::NonSigne8, valeur);
    for (int i = 0; i < n; ++i) {
        valeur[i] = (valeur[i] - p.yOrigine - p.yReference) * p.yIncrement;
        valeurT[i] = (double(i) - p.xReference) * p.xIncrement + p.xOrigine;
    }
    return n;
}

double LitMesureRigol(const QString& reponse) {
    const QString t = reponse.trimmed();
    if (t.isEmpty()) throw Erreur(QStringLiteral("Mesure illisible : réponse vide."));
    bool ok = false;
    const double x = QLocale::c().toDouble(t, &ok);
    if (!ok || std::isnan(x))
        throw Erreur(
            QStringLiteral("Mesure illisible : « %1 » n'est pas un nombre.").arg(MontreReponse(t, 60)));
    // 9.9E37: the guide's "invalid measurement".
    if (std::fabs(x) > PasDeValeur) return std::numeric_limits<double>::quiet_NaN();
    return x;
}

std::optional<QString> ItemMesureRigol(TTypeMesure type) {
    // Programming guide, :MEASure:ITEM, <item>. The guide has no cycle mean
    // (VAVG is over the screen); PVRMS is the RMS over one period.
    switch (type) {
    case TTypeMesure::Frequence:
        return QStringLiteral("FREQuency");
    case TTypeMesure::Periode:
        return QStringLiteral("PERiod");
    case TTypeMesure::Moyenne:
        return QStringLiteral("VAVG");
    case TTypeMesure::MoyenneCycle:
        return std::nullopt;
    case TTypeMesure::CreteACrete:
        return QStringLiteral("VPP");
    case TTypeMesure::Efficace:
        return QStringLiteral("VRMS");
    case TTypeMesure::EfficaceCycle:
        return QStringLiteral("PVRMS");
    case TTypeMesure::Minimum:
        return QStringLiteral("VMIN");
    case TTypeMesure::Maximum:
        return QStringLiteral("VMAX");
    case TTypeMesure::Montee:
        return QStringLiteral("RTIMe");
    case TTypeMesure::Descente:
        return QStringLiteral("FTIMe");
    case TTypeMesure::LargeurPos:
        return QStringLiteral("PWIDth");
    case TTypeMesure::LargeurNeg:
        return QStringLiteral("NWIDth");
    }
    return std::nullopt;
}

bool IdentiteRigolZ(const QString& identite) {
    // "RIGOL TECHNOLOGIES,<model>,<serial>,<firmware>": DS1054Z, DS1104Z
    // Plus, DS1074Z-S, MSO1104Z, DS1202Z-E... and none of the other Rigol
    // series (DS1102E, DS1204B, DS2072A, MSO5074).
    static const QRegularExpression modeleZ(QStringLiteral("^(DS|MSO)1[0-9]{3}Z(-S|-E)?( PLUS)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList champs = identite.split(QChar(','));
    if (champs.size() < 2) return false;
    if (!champs[0].trimmed().startsWith(QLatin1String("RIGOL"), Qt::CaseInsensitive)) return false;
    return modeleZ.match(champs[1].trimmed()).hasMatch();
}

namespace {

class TFamilleRigol final : public TFamilleScope {
public:
    QString Code() const override { return QStringLiteral("RIGOL"); }
    QString Nom() const override { return QStringLiteral("Rigol DS1000Z/MSO1000Z"); }
    QString Fabricant() const override { return QStringLiteral("Rigol"); }
    bool Reconnait(const QString& identite) const override { return IdentiteRigolZ(identite); }
    QString Modele(const QString& identite) const override {
        return TFamilleScope::Modele(identite);
    }
    int DivisionsHorizontales() const override { return 12; }

    void MiseEnPlace(TEchangeScope& s) const override {
        // The screen's curve (NORMal), one byte a point: the form CourbeRigol
        // reads. The replies of this dialect never carry headers.
        for (const char* c : {":WAV:MODE NORM", ":WAV:FORM BYTE"})
            s.EnvoieSansJournal(QString::fromLatin1(c));
    }
    void AffichageTemporel(TEchangeScope& s) const override {
        if (s.GetString(QStringLiteral(":TIM:MODE?")).contains(QLatin1String("XY")))
            s.EnvoieSansJournal(QStringLiteral(":TIM:MODE MAIN"));
    }
    bool Affichee(TEchangeScope& s, int voie) const override {
        const QString r = ValeurReponse(s.GetString(QStringLiteral(":CHAN%1:DISP?").arg(voie)));
        return r == QLatin1String("1") || r.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }
    double Sensibilite(TEchangeScope& s, int voie) const override {
        return s.GetFloat(QStringLiteral(":CHAN%1:SCAL?").arg(voie));
    }
    double BaseDeTemps(TEchangeScope& s) const override {
        return s.GetFloat(QStringLiteral(":TIM:MAIN:SCAL?"));
    }
    void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                 TCourbeLue& c) const override;
    double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const override {
        const double rien = std::numeric_limits<double>::quiet_NaN();
        if (!m.type) return rien;
        const std::optional<QString> item = ItemMesureRigol(*m.type);
        if (!item) return rien;
        const QString reponse =
            s.GetString(QStringLiteral(":MEAS:ITEM? %1,CHAN%2").arg(*item).arg(voie));
        try {
            return LitMesureRigol(reponse);
        } catch (const Erreur&) {
            return rien;
        }
    }

    // The trace's position is its offset in volts (:CHANnel<n>:OFFSet).
    // :SINGle sets the single sweep and arms it; :TRIGger:STATus? answers
    // STOP once the acquisition is taken. The sweep goes back to AUTO
    // before :RUN so that the scope runs free again.
    const TTextesBalayage& Textes() const override {
        static const TTextesBalayage t{QStringLiteral(":TIM:MAIN:SCAL %2"),
                                       QStringLiteral(":CHAN%1:SCAL %2"),
                                       QStringLiteral(":CHAN%1:OFFS?"),
                                       QStringLiteral(":CHAN%1:OFFS %2"),
                                       QStringLiteral(":TRIG:EDG:SOUR?"),
                                       QStringLiteral(":TRIG:EDG:SOUR %2"),
                                       QStringLiteral("CHAN%1"),
                                       {QStringLiteral(":TRIG:SWE SING")},
                                       QStringLiteral(":SING"),
                                       QStringLiteral(":TRIG:STAT?"),
                                       QStringLiteral("STOP"),
                                       {QStringLiteral(":TRIG:SWE AUTO"), QStringLiteral(":RUN")}};
        return t;
    }
    // :CHANnel<n>:COUPling AC|DC|GND; :TRIGger:EDGe:LEVel <volts>. The
    // guide gives no "level to 50 %" command: the sweep sets the level it
    // measured.
    const TTextesNiveaux& TextesNiveaux() const override {
        static const TTextesNiveaux t{QStringLiteral(":CHAN%1:COUP?"),
                                      QStringLiteral(":CHAN%1:COUP %2"),
                                      QStringLiteral("AC"),
                                      QStringLiteral(":TRIG:EDG:LEV?"),
                                      QStringLiteral(":TRIG:EDG:LEV %2"),
                                      {}};
        return t;
    }
    // The offset adds to the signal: -volts brings `volts` to the middle.
    double ValeurPosition(double volts, double) const override { return -volts; }
};

void TFamilleRigol::LitVoie(TEchangeScope& s, int aVoie, VecteurOsc& valeur,
                            VecteurOsc& valeurT, TCourbeLue& c) const {
    TLectureVoie lecture(s, aVoie);
    const QString n = QString::number(aVoie);

    // Phase 1: scale, source, preamble and block. A failure is passed on,
    // with no sample stored.
    c.nbrePoints = 0;
    const QString source = QStringLiteral(":WAV:SOUR CHAN") + n;
    lecture.Ecran(c, s.GetFloat(QStringLiteral(":CHAN%1:SCAL?").arg(n)), {source});
    const double base = BaseDeTemps(s);
    lecture.EcranTemporel(base, DivisionsHorizontales());
    TPreambuleRigol preambule;
    const QByteArray bloc = lecture.Protege([&] {
        s.EnvoieSansJournal(source);
        // :WAVeform:STARt and :STOP: 1 to 1200 in NORMal mode, the screen's
        // points. Another program's RAW read leaves its own range, which
        // the next NORMal read would keep (one point when STARt and STOP
        // end up equal).
        s.EnvoieSansJournal(QStringLiteral(":WAV:STAR 1"));
        s.EnvoieSansJournal(QStringLiteral(":WAV:STOP %1").arg(PointsEcranRigol));
        const QString texte = s.GetString(QStringLiteral(":WAV:PRE?"));
        if (texte.isEmpty())
            throw Erreur(
                QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe."));
        preambule = LitPreambuleRigol(texte);
        // A firmware that writes the preamble's reals with six decimals
        // (the guide's first example: "0.000000") loses a short time step:
        // the screen's 12 divisions hold the points of a NORMal curve.
        if (preambule.xIncrement <= 0) {
            preambule.xIncrement = base * DivisionsHorizontales() / preambule.points;
            s.journal().Ecrit(QStringLiteral("Xinc nul dans le préambule : ") +
                              FormatJournal(preambule.xIncrement) +
                              QStringLiteral(" d'après la base de temps"));
        }
        c.xInc = preambule.xIncrement;
        return s.GetOctets(QStringLiteral(":WAV:DATA?"));
    });

    // Phase 2: conversion. Nothing is stored unless the whole block is
    // right: a wrong block is logged and thrown, never shown as a curve.
    lecture.Convertit(c, valeurT,
                      {QStringLiteral("Xinc ") + FormatJournal(preambule.xIncrement) +
                       QStringLiteral(" ; Xorigin ") + FormatJournal(preambule.xOrigine) +
                       QStringLiteral(" ; Yinc ") + FormatJournal(preambule.yIncrement)},
                      [&] {
                          lecture.VerifieEcran(preambule.points, preambule.xIncrement);
                          return CourbeRigol(bloc, preambule, valeur, valeurT);
                      });
}

} // namespace

const TFamilleScope& FamilleRigol() {
    static const TFamilleRigol famille;
    return famille;
}
