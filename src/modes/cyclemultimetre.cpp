#include "modes/cyclemultimetre.h"

#include "data/fichierini.h"
#include "data/nombres.h"
#include "display/graphe.h"
#include "scope/session.h"

#include <cmath>

namespace {

QString SectionVoie(int i) {
    return QStringLiteral("Voie%1").arg(i);
}

// The abscissa's flag was read from "Measure" and written to "MODE" by
// older versions: it is read and written in "MODE", and read from
// "Measure" when "MODE" does not hold it.
const QString SectionLogX = QStringLiteral("MODE");
const QString AncienneSectionLogX = QStringLiteral("Measure");
const QString CleLogX = QStringLiteral("LogX");

} // namespace

QString RequeteMesure(const TvoieTDS& v) {
    return QStringLiteral("MEASU:IMM:SOU CH") + QString::number(v.NumVoie) +
           QStringLiteral("; TYP ") + v.Command + QStringLiteral("; VAL?");
}

TMesureDemandee MesureDemandee(const TvoieTDS& v) {
    return {v.Command, TypeMesureNomme(v.TypeMesure.isEmpty() ? v.Command : v.TypeMesure)};
}

void LitEchelles(TSessionInstrument& session) {
    const double horizontale = session.BaseDeTemps();
    const double ch1 = session.Sensibilite(1);
    const double ch2 = session.Sensibilite(2);
    dureeEcran = session.Famille().DivisionsHorizontales() * horizontale;
    resolutionTemps = dureeEcran / 1024;
    resolutionTension[1] = 8 * ch1 / 256;
    resolutionTension[2] = 8 * ch2 / 256;
}

QString MesureVoie(TSessionInstrument& session, Tgraphe& g, indiceVoie i) {
    Tvoie& v = *g.voie[static_cast<size_t>(i)];
    v.valeurCourante = session.Mesure(v.NumVoie, MesureDemandee(v));
    // An abscissa far below its range is no measurement.
    if (i == 0 && v.valeurCourante < v.mini / 10) v.valeurCourante = std::nan("");
    if (std::isnan(v.valeurCourante)) {
        v.incertitudeCourante = 0;
        return v.Nom + QChar('=') + v.StrValeur(v.valeurCourante);
    }
    // More than eight periods across the screen: the value stands, but
    // the user is told the time base is too slow for it.
    const QString texte = i == 0 && v.valeurCourante > 8 / dureeEcran
                              ? QStringLiteral("Base de temps trop lente")
                              : v.Nom + QChar('=') + v.StrValeur(v.valeurCourante);
    v.SetIncertitude();
    return texte;
}

bool CroissancePlage(Tgraphe& g, indiceVoie i) {
    Tvoie& v = *g.voie[static_cast<size_t>(i)];
    const double x = v.valeurCourante;
    if (!std::isfinite(x) || x == 0) return false;
    bool change = false;
    const double d = Decade(x);
    const double chiffre = ChiffreDeTete(x, d);
    if (std::fabs(x) > v.maxi) {
        v.maxi = (chiffre + 1) * d;
        change = true;
    }
    if (i == 0 && v.mini > std::fabs(x)) {
        v.mini = chiffre * d;
        if (v.mini < 1) v.mini = 1;
        change = true;
    }
    return change;
}

TCycleMultimetre Mesure(TSessionInstrument& session, Tgraphe& g) {
    TCycleMultimetre r;
    LitEchelles(session);
    for (indiceVoie i = 0; i <= g.DerniereVoie; ++i)
        r.etiquettes[static_cast<size_t>(i)] = MesureVoie(session, g, i);
    for (indiceVoie i = 0; i <= g.DerniereVoie; ++i)
        r.plageChangee[static_cast<size_t>(i)] = CroissancePlage(g, i);
    return r;
}

QString TitreVoie(const Tgraphe& g, indiceVoie i, bool croissance) {
    const Tvoie& v = *g.voie[static_cast<size_t>(i)];
    const QString ch = QStringLiteral("CH") + QString::number(v.NumVoie) + QChar(' ');
    if (i == 0) return ch + v.StrValeur(v.mini) + QStringLiteral("..") + v.StrValeur(v.maxi);
    const QString signe = v.Positive ? (croissance ? QStringLiteral(" +") : QStringLiteral(" "))
                                     : QStringLiteral(" ±");
    return ch + v.Signif + signe + v.StrValeur(v.maxi);
}

bool OrdonneVoies(Tgraphe& g) {
    if (g.voie[2]->Active && !g.voie[1]->Active) std::swap(g.voie[1], g.voie[2]);
    const indiceVoie avant = g.DerniereVoie;
    g.DerniereVoie = (g.voie[1]->Active ? 1 : 0) + (g.voie[2]->Active ? 1 : 0);
    if (g.DerniereVoie == avant) return false;
    g.NbrePoints = 0;
    return true;
}

void LitConfigMultimetre(const TFichierIni& ini, Tgraphe& g) {
    for (int i = 0; i < NbreVoies; ++i) {
        Tvoie& v = *g.voie[static_cast<size_t>(i)];
        const QString s = SectionVoie(i);
        v.Nom = ini.ReadString(s, QStringLiteral("Nom"), v.Nom);
        v.Unite = ini.ReadString(s, QStringLiteral("Unite"), v.Unite);
        v.Signif = ini.ReadString(s, QStringLiteral("Signif"), v.Signif);
        v.Commentaire = ini.ReadString(s, QStringLiteral("Comment"), v.Commentaire);
        v.Command = ini.ReadString(s, QStringLiteral("Command"), v.Command);
        v.TypeMesure = ini.ReadString(s, QStringLiteral("Type"), v.TypeMesure);
        v.Active = ini.ReadBool(s, QStringLiteral("Active"), v.Active);
        v.Positive = ini.ReadBool(s, QStringLiteral("Positive"), v.Positive);
        v.CalculIncertitude =
            CalculIncertitudeDepuis(ini.ReadInteger(s, QStringLiteral("Incertitude"), 0), ciNone);
        v.maxi = ini.ReadFloat(s, QStringLiteral("Maxi"), v.maxi);
        if (i > 0) {
            if (!(v.maxi >= 0.001)) v.maxi = 0.001;
            v.mini = v.Positive ? 0 : -v.maxi;
        } else {
            v.mini = ini.ReadFloat(s, QStringLiteral("Mini"), v.mini);
            if (!(v.mini > 0)) v.mini = 1;
            if (!(v.maxi > v.mini)) v.maxi = 10 * v.mini;
        }
        v.NumVoie = ini.ReadInteger(s, QStringLiteral("Numéro"), v.NumVoie);
        if (v.NumVoie != 1 && v.NumVoie != 2) v.NumVoie = 1;
        v.couleur = static_cast<quint32>(
            ini.ReadInteger(s, QStringLiteral("Couleur"), static_cast<int>(v.couleur)));
    }
    // At least one ordinate is measured (the channel dialog never lets the
    // last one go); a file edited by hand with both off gets the first back.
    if (!g.voie[1]->Active && !g.voie[2]->Active) g.voie[1]->Active = true;
    const bool ancien = ini.ReadBool(AncienneSectionLogX, CleLogX, g.voie[0]->AxeLog);
    g.voie[0]->AxeLog = ini.ReadBool(SectionLogX, CleLogX, ancien);
}

void EcritConfigMultimetre(TFichierIni& ini, const Tgraphe& g) {
    for (int i = 0; i < NbreVoies; ++i) {
        const Tvoie& v = *g.voie[static_cast<size_t>(i)];
        const QString s = SectionVoie(i);
        ini.WriteString(s, QStringLiteral("Nom"), v.Nom);
        ini.WriteString(s, QStringLiteral("Unite"), v.Unite);
        ini.WriteString(s, QStringLiteral("Signif"), v.Signif);
        ini.WriteString(s, QStringLiteral("Comment"), v.Commentaire);
        ini.WriteString(s, QStringLiteral("Command"), v.Command);
        // Only an entry that names its type carries the key.
        if (!v.TypeMesure.isEmpty() || ini.ValueExists(s, QStringLiteral("Type")))
            ini.WriteString(s, QStringLiteral("Type"), v.TypeMesure);
        ini.WriteBool(s, QStringLiteral("Active"), v.Active);
        ini.WriteBool(s, QStringLiteral("Positive"), v.Positive);
        ini.WriteInteger(s, QStringLiteral("Incertitude"), static_cast<int>(v.CalculIncertitude));
        ini.WriteFloat(s, QStringLiteral("Maxi"), v.maxi);
        if (i == 0) ini.WriteFloat(s, QStringLiteral("Mini"), v.mini);
        ini.WriteInteger(s, QStringLiteral("Numéro"), v.NumVoie);
        ini.WriteInteger(s, QStringLiteral("Couleur"), static_cast<int>(v.couleur));
    }
    ini.WriteBool(SectionLogX, CleLogX, g.voie[0]->AxeLog);
}
