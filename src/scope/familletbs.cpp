// The Tektronix TBS family: TBS1000B (the TDS 1000/2000 dialect with
// WFMPre), TBS1000C and TBS2000 (WFMOutpre), binary curves.
//
// Sources, quoted by section below:
//   [B]  "TBS1000B and TBS1000B-EDU Series Oscilloscopes Programmer Manual"
//        (Tektronix 077-0897);
//   [C]  "TBS1000C Series Programmer Manual";
//   [2K] "TBS2000 Series Programmer Manual" (Tektronix 077-1149).
// The three share HEADer, DATa:SOUrce/ENCdg/WIDth/STARt/STOP, CURVe?,
// SELect:CH<x>, CH<x>:SCAle, CH<x>:POSition, MEASUrement:IMMed,
// ACQuire:STOPAfter and ACQuire:STATE; they differ by the preamble header
// (WFMPre on [B], WFMOutpre on [C] and [2K]) and the trigger node
// (TRIGger:MAIn on [B], TRIGger:A on [C] and [2K]).

#include "scope/familletbs.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "scope/echange.h"
#include "scope/reponses.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The items of the preamble query, in the order of the reply.
constexpr std::array<const char*, 7> ItemsPreambule = {"NR_Pt", "XINcr", "XZEro", "PT_Off",
                                                       "YMUlt", "YOFf",  "YZEro"};

QString NomsItems() {
    QStringList noms;
    for (const char* item : ItemsPreambule)
        noms << QString::fromLatin1(item).toUpper();
    return noms.join(QStringLiteral(", "));
}

// The counted words of the messages ("2 valeurs reçues", "1 value received").
const char* const ValeursRecues = QT_TRANSLATE_N_NOOP("Ondaxis", "%n valeur(s) reçue(s)");

QString ErreurPreambule(const QString& detail) {
    return QStringLiteral("Préambule de la courbe ") + detail;
}

// The value of one item, after its header when it has one.
QString ValeurItem(const QString& item) {
    return ValeurReponse(item);
}

// A real item of the preamble: finite and not the "no value" 9.9E37.
double ReelPreambule(const QString& nom, const QString& texte) {
    double x;
    try {
        x = LitNombrePoint(texte);
    } catch (const EConvertError&) {
        throw Erreur(ErreurPreambule(QStringLiteral("illisible : %1 « %2 » n'est pas un nombre.")
                                         .arg(nom, texte)));
    }
    if (!std::isfinite(x) || std::fabs(x) > 1e37)
        throw Erreur(ErreurPreambule(
            QStringLiteral("illisible : %1 « %2 » n'est pas une valeur utilisable.").arg(nom, texte)));
    return x;
}

int EntierPreambule(const QString& nom, const QString& texte) {
    try {
        return LitEntier(texte);
    } catch (const EConvertError&) {
        throw Erreur(ErreurPreambule(
            QStringLiteral("illisible : %1 « %2 » n'est pas un nombre entier.").arg(nom, texte)));
    }
}

} // namespace

std::optional<TVarianteTBS> VarianteTBS(const QString& identite) {
    const QStringList champs = identite.split(QChar(','));
    if (champs.size() < 2) return std::nullopt;
    // [B], [C], [2K], *IDN?: "TEKTRONIX,<model>,<serial>,<firmware>".
    if (champs[0].trimmed().compare(QLatin1String("TEKTRONIX"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The model: "TBS", an optional space, four digits, then letters and
    // the "-EDU" of the education models ("TBS 1072B-EDU", "TBS1052C",
    // "TBS2072B", "TBS2104").
    static const QRegularExpression modele(
        QStringLiteral("^TBS ?([12])\\d{3}([A-Z]?)(-EDU)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = modele.match(champs[1].trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The TBS2000 and TBS1000C answer WFMOutpre; the TBS1000B (and the first
    // TBS1000, without letter) keep WFMPre.
    if (m.captured(1) == QLatin1String("2") ||
        m.captured(2).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return TVarianteTBS::WFMOutpre;
    return TVarianteTBS::WFMPre;
}

QString RequetePreambuleTBS(TVarianteTBS variante) {
    // Each item with its whole path (leading ':'), so that the reply does
    // not depend on how the scope continues a path across ';'.
    const QString racine =
        variante == TVarianteTBS::WFMOutpre ? QStringLiteral("WFMO") : QStringLiteral("WFMP");
    QStringList requetes;
    for (const char* item : ItemsPreambule)
        requetes << QStringLiteral(":") + racine + QChar(':') + QString::fromLatin1(item) +
                        QChar('?');
    return requetes.join(QChar(';'));
}

TPreambuleTBS LitPreambuleTBS(const QString& reponse) {
    const QString texte = reponse.trimmed();
    const qsizetype attendus = static_cast<qsizetype>(ItemsPreambule.size());
    if (texte.isEmpty())
        throw Erreur(ErreurPreambule(QStringLiteral("vide : aucune des %1 valeurs (%2) reçue.")
                                         .arg(attendus)
                                         .arg(NomsItems())));
    const QStringList items = texte.split(QChar(';'));
    if (items.size() != attendus)
        throw Erreur((items.size() < attendus
                          ? Ondaxis::tr("Préambule de la courbe incomplet : %1, %2 attendues "
                                        "(%3).")
                          : Ondaxis::tr("Préambule de la courbe incorrect : %1, %2 attendues "
                                        "(%3)."))
                         .arg(Ondaxis::Compte(items.size(), ValeursRecues))
                         .arg(attendus)
                         .arg(NomsItems()));
    QStringList valeurs;
    for (const QString& item : items)
        valeurs << ValeurItem(item);

    TPreambuleTBS p;
    p.nrPt = EntierPreambule(QStringLiteral("NR_PT"), valeurs[0]);
    if (p.nrPt < 0)
        throw Erreur(ErreurPreambule(
            QStringLiteral("incorrect : nombre de points négatif (%1).").arg(p.nrPt)));
    if (p.nrPt > TailleVecteur)
        throw Erreur(ErreurPreambule(QStringLiteral("incorrect : %1 points annoncés, au plus %2.")
                                         .arg(p.nrPt)
                                         .arg(TailleVecteur)));
    p.xIncr = ReelPreambule(QStringLiteral("XINCR"), valeurs[1]);
    if (p.xIncr <= 0)
        throw Erreur(ErreurPreambule(
            QStringLiteral("incorrect : XINCR « %1 » n'est pas un intervalle positif.")
                .arg(valeurs[1])));
    p.xZero = ReelPreambule(QStringLiteral("XZERO"), valeurs[2]);
    p.ptOff = EntierPreambule(QStringLiteral("PT_OFF"), valeurs[3]);
    p.yMult = ReelPreambule(QStringLiteral("YMULT"), valeurs[4]);
    p.yOff = ReelPreambule(QStringLiteral("YOFF"), valeurs[5]);
    p.yZero = ReelPreambule(QStringLiteral("YZERO"), valeurs[6]);
    return p;
}

TReglesBloc ReglesBlocTBS() {
    TReglesBloc regles;
    regles.debut = -1; // after ":CURVE " when the headers are on
    regles.maxi = TailleVecteur;
    regles.indefiniAdmis = false;
    regles.finLigneExigee = true;
    return regles;
}

int ConvertitCourbeTBS(const QByteArray& reponse, const TPreambuleTBS& p, VecteurOsc& valeur,
                       VecteurOsc& valeurT) {
    const QByteArray donnees = LitBlocBinaire(reponse, ReglesBlocTBS());
    // RIBinary, DATa:WIDth 1: one signed byte a point ([2K], DATa:ENCdg).
    if (donnees.size() != p.nrPt)
        throw Erreur(Ondaxis::tr("Courbe de %1 alors que le préambule en annonce %2.")
                         .arg(Ondaxis::Compte(donnees.size(), Ondaxis::Points))
                         .arg(p.nrPt));
    const int n = EchantillonsDansVecteur(donnees, TCodageEchantillons::Signe8, valeur);
    for (int i = 0; i < n; ++i) {
        valeur[i] = (valeur[i] - p.yOff) * p.yMult + p.yZero;
        valeurT[i] = p.xZero + (static_cast<double>(i) - p.ptOff) * p.xIncr;
    }
    return n;
}

double LitMesureTBS(const QString& reponse) {
    const QString texte = ValeurReponse(reponse);
    if (texte.isEmpty()) return std::nan("");
    double x;
    try {
        x = LitNombrePoint(texte);
    } catch (const EConvertError&) {
        return std::nan("");
    }
    if (!std::isfinite(x) || std::fabs(x) > 1e37) return std::nan("");
    return x;
}

QString TypeMesureTBS(TTypeMesure type) {
    // [B] and [2K], MEASUrement:IMMed:TYPe: the long forms of CMEan, CRMs,
    // FALL, FREQuency, MAXImum ([2K]: MAXimum), MEAN, MINImum, NWIdth,
    // PERIod, PK2pk ([2K]: PK2Pk), PWIdth, RISe, RMS; a long form is
    // accepted whatever the case of its short letters.
    switch (type) {
    case TTypeMesure::Frequence:
        return QStringLiteral("FREQUENCY");
    case TTypeMesure::Periode:
        return QStringLiteral("PERIOD");
    case TTypeMesure::Moyenne:
        return QStringLiteral("MEAN");
    case TTypeMesure::MoyenneCycle:
        return QStringLiteral("CMEAN");
    case TTypeMesure::CreteACrete:
        return QStringLiteral("PK2PK");
    case TTypeMesure::Efficace:
        return QStringLiteral("RMS");
    case TTypeMesure::EfficaceCycle:
        return QStringLiteral("CRMS");
    case TTypeMesure::Minimum:
        return QStringLiteral("MINIMUM");
    case TTypeMesure::Maximum:
        return QStringLiteral("MAXIMUM");
    case TTypeMesure::Montee:
        return QStringLiteral("RISE");
    case TTypeMesure::Descente:
        return QStringLiteral("FALL");
    case TTypeMesure::LargeurPos:
        return QStringLiteral("PWIDTH");
    case TTypeMesure::LargeurNeg:
        return QStringLiteral("NWIDTH");
    }
    return {};
}

namespace {

class TFamilleTBS final : public TFamilleScope {
public:
    // The models differ in the trigger's node (TRIGger:MAIn on the
    // TBS1000B, TRIGger:A on the others) and the screen's width (15
    // divisions on the TBS2000, TBS2000 manual, HORizontal:SCAle).
    //
    // [2K] and [B]: HORizontal:SCAle, CH<x>:SCAle, CH<x>:POSition (divisions
    // from the centre); [2K] and [C], TRIGger:A:EDGE:SOUrce, [B],
    // TRIGger:MAIn:EDGE:SOUrce; ACQuire:STOPAfter {RUNSTop|SEQuence},
    // ACQuire:STATE {OFF|ON|RUN|STOP|<NR1>}, ACQuire:STATE? answering 0 once
    // a single sequence is acquired.
    //
    // `enregistrements`: the record lengths the model offers, shortest
    // first (HORizontal:RECOrdlength); none on the TBS1000B, whose record
    // is always 2500 points and which has no such command.
    TFamilleTBS(const char* declenchement, int divisions, std::vector<int> enregistrements)
        : divisions_(divisions), enregistrements_(std::move(enregistrements)),
          textes_{QStringLiteral("HOR:SCA %2"),
                  QStringLiteral("CH%1:SCA %2"),
                  QStringLiteral("CH%1:POS?"),
                  QStringLiteral("CH%1:POS %2"),
                  QStringLiteral("TRIG:%1:EDGE:SOU?").arg(QLatin1String(declenchement)),
                  QStringLiteral("TRIG:") + QLatin1String(declenchement) +
                      QStringLiteral(":EDGE:SOU %2"),
                  QStringLiteral("CH%1"),
                  {QStringLiteral("ACQ:STOPA SEQ")},
                  QStringLiteral("ACQ:STATE RUN"),
                  QStringLiteral("ACQ:STATE?"),
                  QStringLiteral("0"),
                  {QStringLiteral("ACQ:STOPA RUNST"), QStringLiteral("ACQ:STATE RUN")}},
          // CH<x>:COUPling; TRIGger:{MAIn|A}:LEVel, and SETLevel for 50 %.
          niveaux_{QStringLiteral("CH%1:COUP?"),
                   QStringLiteral("CH%1:COUP %2"),
                   QStringLiteral("AC"),
                   QStringLiteral("TRIG:%1:LEV?").arg(QLatin1String(declenchement)),
                   QStringLiteral("TRIG:") + QLatin1String(declenchement) +
                       QStringLiteral(":LEV %2"),
                   {QStringLiteral("TRIG:%1 SETL").arg(QLatin1String(declenchement))}} {}
    const TFamilleScope& PourIdentite(const QString& identite) const override;
    QString Code() const override { return QStringLiteral("TBS"); }
    QString Nom() const override { return QStringLiteral("Tektronix TBS1000B/1000C/2000"); }
    QString Fabricant() const override { return QStringLiteral("Tektronix"); }
    bool Reconnait(const QString& identite) const override {
        return VarianteTBS(identite).has_value();
    }
    int DivisionsHorizontales() const override { return divisions_; }

    void MiseEnPlace(TEchangeScope& s) const override {
        // [2K] and [B]: HEADer OFF (replies without headers), DATa:ENCdg
        // RIBinary and DATa:WIDth 1 (one signed byte a point). The part of
        // the record sent (DATa:STARt, DATa:STOP) is set at each read, from
        // the record length of that moment.
        for (const char* c : {"HEAD OFF", "DAT:ENC RIB", "DAT:WID 1"})
            s.Envoie(QString::fromLatin1(c));
    }
    bool Affichee(TEchangeScope& s, int voie) const override {
        // [2K], SELect:CH<x>?: 1 or 0 (ON or OFF accepted as well).
        const QString valeur = ValeurReponse(s.GetString(QStringLiteral("SEL:CH%1?").arg(voie)));
        return valeur == QLatin1String("1") ||
               valeur.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }
    // The TDS's queries: CH<x>:SCAle? ([2K] and [B]) and HORizontal:SCAle?
    // ([2K] and [C]; [B] has it as HORizontal[:MAIn]:SCAle, the node MAIn
    // being optional).
    double Sensibilite(TEchangeScope& s, int voie) const override {
        return FamilleTDS().Sensibilite(s, voie);
    }
    double BaseDeTemps(TEchangeScope& s) const override { return FamilleTDS().BaseDeTemps(s); }
    void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                 TCourbeLue& c) const override;
    double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const override {
        if (!m.type) return std::nan("");
        // [2K] and [B], MEASUrement:IMMed:SOUrce1, :TYPe, :VALue?.
        return LitMesureTBS(s.GetString(QStringLiteral("MEASU:IMM:SOU1 CH%1;:MEASU:IMM:TYP %2;"
                                                       ":MEASU:IMM:VAL?")
                                            .arg(voie)
                                            .arg(TypeMesureTBS(*m.type))));
    }

    const TTextesBalayage& Textes() const override { return textes_; }
    const TTextesNiveaux& TextesNiveaux() const override { return niveaux_; }

private:
    // The record's length, set to one the program holds whole when the
    // scope's is longer; thrown as the read's failure.
    int Enregistrement(TEchangeScope& s, const TLectureVoie& lecture) const;

    int divisions_;
    std::vector<int> enregistrements_;
    TTextesBalayage textes_;
    TTextesNiveaux niveaux_;
};

void TFamilleTBS::LitVoie(TEchangeScope& s, int aVoie, VecteurOsc& valeur,
                          VecteurOsc& valeurT, TCourbeLue& c) const {
    TLectureVoie lecture(s, aVoie);
    const QString n = QString::number(aVoie);
    // A query without reply: its reason, when the control gave one.
    const auto sansReponse = [&s](const QString& quoi) {
        return s.DerniereErreur().isEmpty() ? quoi + QChar('.')
                                            : quoi + QStringLiteral(" (") + s.DerniereErreur() +
                                                  QStringLiteral(").");
    };

    // Phase 1: scale, model, source, preamble and curve. A failure is
    // passed on, nothing being stored.
    // The modes expect +-5 divisions around the trace's zero, as on the
    // TDS; the TBS screens have 8 vertical divisions, but the trace's zero
    // moves with its position, so the same span is kept.
    lecture.Ecran(c, s.GetFloat(QStringLiteral("CH%1:SCA?").arg(n)));
    // The preamble's header depends on the model: the identity tells it.
    // The one read at connection, else asked again.
    const QString identite = s.Identite().isEmpty()
                                 ? IdentiteSansEntete(s.GetString(QStringLiteral("*IDN?")))
                                 : s.Identite();
    if (identite.isEmpty())
        throw lecture.Echec(sansReponse(QStringLiteral("l'oscilloscope ne répond pas à *IDN?")));
    const std::optional<TVarianteTBS> variante = VarianteTBS(identite);
    if (!variante)
        throw lecture.Echec(QStringLiteral("« %1 » n'est pas un oscilloscope TBS.")
                                .arg(identite.trimmed()));
    lecture.EcranTemporel(BaseDeTemps(s), DivisionsHorizontales());
    // [2K] and [B], DATa:SOUrce CH<x>; DATa:STARt and DATa:STOP, the whole
    // record (a STOP past its end sends up to the end).
    const int enregistrement = Enregistrement(s, lecture);
    lecture.Protege([&] {
        s.Envoie(QStringLiteral("DAT:SOU CH") + n);
        s.Envoie(QStringLiteral("DAT:STAR 1"));
        s.Envoie(QStringLiteral("DAT:STOP ") + QString::number(enregistrement));
    });
    // A channel that is not displayed gives no preamble (execution error
    // 2244, "waveform requested is not active", [B] WFMPre:YOFf).
    const QString textePreambule = s.GetString(RequetePreambuleTBS(*variante));
    if (textePreambule.isEmpty())
        throw lecture.Echec(
            sansReponse(QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe")));
    const TPreambuleTBS p = lecture.Protege([&] { return LitPreambuleTBS(textePreambule); });
    // [2K], CURVe?: "#<x><yyy><data><newline>".
    const QByteArray courbe = lecture.Protege([&] { return s.GetOctets(QStringLiteral("CURV?")); });

    // Phase 2: conversion. The block is checked whole before any sample is
    // stored: a bad one ends the read with no curve and a clear error.
    c.xInc = p.xIncr;
    lecture.Convertit(c, valeurT,
                      {QStringLiteral("Xinc ") + FormatJournal(p.xIncr) +
                       QStringLiteral(" ; Xzero ") + FormatJournal(p.xZero) +
                       QStringLiteral(" ; PtOff ") + QString::number(p.ptOff)},
                      [&] {
                          lecture.VerifieEcran(p.nrPt, p.xIncr);
                          return ConvertitCourbeTBS(courbe, p, valeur, valeurT);
                      });
}

int TFamilleTBS::Enregistrement(TEchangeScope& s, const TLectureVoie& lecture) const {
    // [B]: the TBS1000B's record is 2500 points whatever the time base.
    if (enregistrements_.empty()) return 2500;
    // [2K] and [C], HORizontal:RECOrdlength?: the record length, <NR1>.
    const auto lit = [&]() {
        const QString reponse = s.GetString(QStringLiteral("HOR:RECO?"));
        if (reponse.trimmed().isEmpty())
            throw lecture.Echec(
                s.DerniereErreur().isEmpty()
                    ? QStringLiteral("l'oscilloscope ne donne pas la longueur de son enregistrement.")
                    : QStringLiteral("l'oscilloscope ne donne pas la longueur de son "
                                     "enregistrement (%1).")
                          .arg(s.DerniereErreur()));
        int longueur = 0;
        try {
            longueur = LitEntier(ValeurReponse(reponse));
        } catch (const EConvertError&) {
            longueur = 0;
        }
        if (longueur < 1)
            throw lecture.Echec(QStringLiteral("longueur d'enregistrement illisible : « %1 ».")
                                    .arg(reponse.trimmed().left(60)));
        return longueur;
    };
    const int longueur = lit();
    if (longueur <= TailleVecteur) return longueur;
    // A record longer than the program holds is not read and thinned: the
    // TBS2000's 20M points would take minutes to come. The scope is set to
    // the longest of its records that the program holds whole, which spans
    // the same screen with fewer samples, as keeping one sample in n of
    // the long record would, at a tenth of the transfer or less.
    int choisi = 0;
    for (const int r : enregistrements_)
        if (r <= TailleVecteur) choisi = r;
    if (choisi == 0)
        throw lecture.Echec(QStringLiteral("enregistrement de %1 points, au plus %2 lus, et "
                                           "aucun plus court connu pour ce modèle.")
                                .arg(longueur)
                                .arg(TailleVecteur));
    s.journal().Ecrit(QStringLiteral("Enregistrement de %1 points, au plus %2 lus : réglé à %3 "
                                     "points")
                          .arg(longueur)
                          .arg(TailleVecteur)
                          .arg(choisi));
    lecture.Protege([&] { s.Envoie(QStringLiteral("HOR:RECO ") + QString::number(choisi)); });
    const int regle = lit();
    if (regle > TailleVecteur)
        throw lecture.Echec(QStringLiteral("l'oscilloscope garde un enregistrement de %1 points "
                                           "(HOR:RECO %2 non pris), au plus %3 lus.")
                                .arg(regle)
                                .arg(choisi)
                                .arg(TailleVecteur));
    return regle;
}

} // namespace

namespace {

// The TBS1000C (and the family when no identity tells the model), the
// TBS1000B, the TBS2000.
const TFamilleTBS& TBS1000C() {
    // The TBS1000C datasheet, Record length: "20k, 2k and 1k samples per
    // record".
    static const TFamilleTBS famille("A", 10, {1000, 2000, 20000});
    return famille;
}

} // namespace

const TFamilleScope& TFamilleTBS::PourIdentite(const QString& identite) const {
    static const TFamilleTBS tbs1000b("MAI", 10, {});
    // [2K], HORizontal:RECOrdlength: 2000 to 20000000 points in decades
    // (the TBS2000 datasheet, Record length: "20 M points" at most).
    static const TFamilleTBS tbs2000("A", 15, {2000, 20000, 200000, 2000000, 20000000});
    const std::optional<TVarianteTBS> v = VarianteTBS(identite);
    if (v == TVarianteTBS::WFMPre) return tbs1000b;
    static const QRegularExpression deuxMille(QStringLiteral("^TBS ?2"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (v && deuxMille.match(identite.section(QChar(','), 1, 1).trimmed()).hasMatch())
        return tbs2000;
    return TBS1000C();
}

const TFamilleScope& FamilleTBS() {
    return TBS1000C();
}
