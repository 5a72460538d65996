// tds-sim: the simulated oscilloscope as a raw SCPI socket server, so that
// the socket transport can be used (and tested) without an instrument.
// With --port-generateur, the simulated function generator that drives the
// scope's signal is served on a second port; with --generateur-serie, a
// simulated DDS generator (FeelTech or JDS6600) drives it from a
// pseudo-terminal, as on a USB serial adapter. Prints "tds-sim: port N"
// (then "tds-sim: generateur port N", "tds-sim: generateur serie PATH")
// once it listens, then serves until it is stopped. Its messages and --help
// are in French or in English, chosen as Ondaxis chooses (data/traduction.h);
// those lines and the options' names are the same in both.

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "data/traduction.h"
#include "sim/generateurddssimule.h"
#include "sim/generateursimule.h"
#include "sim/oscillosimule.h"
#include "sim/reglagescircuit.h"
#include "sim/serveurseriesimule.h"
#include "sim/serveursimule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

#include <cstdio>

namespace {

// Syntax of --panne, also shown by --help.
const char* const AidePanne = QT_TRANSLATE_NOOP(
    "Ondaxis",
    "Panne injectée (option répétable) : TYPE[,commande=EN-TETE][,voie=N][,fois=N|toujours]"
    "[,delai=MS][,longueur=N]. TYPE : retenue (pas de réponse), coupee (réponse coupée), "
    "charabia, preambule-court, fermee (connexion fermée), delai. "
    "Exemple : coupee,commande=CURVe?,voie=2,fois=1");

// Syntax of --panne-generateur, also shown by --help.
const char* const AidePanneGenerateur = QT_TRANSLATE_NOOP(
    "Ondaxis",
    "Panne des générateurs simulés : TYPE[,delai=MS]. TYPE : charabia (réponses illisibles, "
    "sauf l'identité), opc-zero (*OPC? répond 0), erreur (chaque fréquence est refusée avec "
    "l'erreur -222,\"Data out of range\" dans SYST:ERR?), retard (une fréquence ne prend effet, "
    "et n'est confirmée, qu'après MS millisecondes ; 1000 par défaut), ecart (la sortie est "
    "3 % au-dessus de la fréquence commandée). charabia, retard et ecart valent aussi pour le "
    "générateur série ; echo (chaque ligne renvoyée telle quelle, rien d'autre) et hertz (le "
    "FY6800 lit l'entier de WMF en hertz, comme un FY6900) ne valent que pour lui. "
    "Exemple : retard,delai=300");

double Nombre(const QString& option, const QString& texte) {
    try {
        return LitNombre(texte);
    } catch (const Erreur&) {
        throw Erreur(Ondaxis::tr("Valeur invalide pour --%1 : « %2 »").arg(option, texte));
    }
}

int Entier(const QString& option, const QString& texte) {
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    if (!ok)
        throw Erreur(Ondaxis::tr("Nombre entier attendu pour --%1 : « %2 »").arg(option, texte));
    return n;
}

TPanne LitPanne(const QString& texte) {
    const QStringList parties = texte.split(QLatin1Char(','));
    TPanne panne;
    const QString type = parties.value(0).trimmed().toLower();
    if (type == QLatin1String("retenue"))
        panne.type = tpReponseRetenue;
    else if (type == QLatin1String("coupee"))
        panne.type = tpReponseCoupee;
    else if (type == QLatin1String("charabia"))
        panne.type = tpCharabia;
    else if (type == QLatin1String("preambule-court"))
        panne.type = tpPreambuleCourt;
    else if (type == QLatin1String("fermee"))
        panne.type = tpConnexionFermee;
    else if (type == QLatin1String("delai"))
        panne.type = tpDelai;
    else
        throw Erreur(Ondaxis::tr("Type de panne inconnu : « %1 »").arg(parties.value(0)));
    for (qsizetype i = 1; i < parties.size(); ++i) {
        const qsizetype egal = parties[i].indexOf(QLatin1Char('='));
        const QString cle = parties[i].left(egal).trimmed().toLower();
        const QString valeur = egal < 0 ? QString() : parties[i].mid(egal + 1).trimmed();
        if (cle == QLatin1String("commande"))
            panne.commande = valeur;
        else if (cle == QLatin1String("voie"))
            panne.voie = Entier(QStringLiteral("panne voie"), valeur);
        else if (cle == QLatin1String("fois"))
            panne.fois = valeur.toLower() == QLatin1String("toujours")
                             ? TPanne::Toujours
                             : Entier(QStringLiteral("panne fois"), valeur);
        else if (cle == QLatin1String("delai"))
            panne.delaiMs = Entier(QStringLiteral("panne delai"), valeur);
        else if (cle == QLatin1String("longueur"))
            panne.longueur = Entier(QStringLiteral("panne longueur"), valeur);
        else
            throw Erreur(Ondaxis::tr("Paramètre de panne inconnu : « %1 »").arg(parties[i]));
    }
    return panne;
}

struct TPanneGenerateurLue {
    TPanneGenerateur type = pgAucune;
    int delaiMs = 1000;
};

TPanneGenerateurLue LitPanneGenerateur(const QString& texte) {
    const QStringList parties = texte.split(QLatin1Char(','));
    TPanneGenerateurLue panne;
    const QString type = parties.value(0).trimmed().toLower();
    if (type == QLatin1String("charabia"))
        panne.type = pgCharabia;
    else if (type == QLatin1String("opc-zero"))
        panne.type = pgOpcZero;
    else if (type == QLatin1String("erreur"))
        panne.type = pgErreur;
    else if (type == QLatin1String("retard"))
        panne.type = pgRetard;
    else if (type == QLatin1String("ecart"))
        panne.type = pgEcart;
    else if (type == QLatin1String("echo"))
        panne.type = pgEcho;
    else if (type == QLatin1String("hertz"))
        panne.type = pgWmfHertz;
    else
        throw Erreur(
            Ondaxis::tr("Type de panne du générateur inconnu : « %1 »").arg(parties.value(0)));
    for (qsizetype i = 1; i < parties.size(); ++i) {
        const qsizetype egal = parties[i].indexOf(QLatin1Char('='));
        const QString cle = parties[i].left(egal).trimmed().toLower();
        const QString valeur = egal < 0 ? QString() : parties[i].mid(egal + 1).trimmed();
        if (cle == QLatin1String("delai")) {
            panne.delaiMs = Entier(QStringLiteral("panne-generateur delai"), valeur);
            if (panne.delaiMs < 0)
                throw Erreur(Ondaxis::tr("Délai négatif pour --panne-generateur : %1")
                                 .arg(panne.delaiMs));
        } else {
            throw Erreur(Ondaxis::tr("Paramètre de panne du générateur inconnu : « %1 »")
                             .arg(parties[i]));
        }
    }
    return panne;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tds-sim"));
    FixeSeparateurDecimal(QLatin1Char('.'));
    // The language of the messages and of --help, chosen as Ondaxis chooses
    // its own (--langue, Langue= of its settings, the desktop); Qt's texts
    // of --help ("Usage:", "Options:") stay as they were. An unknown
    // --langue is told with the other wrong options.
    QString langueInconnue;
    InstalleLangue(
        LangueDuProgramme(QCoreApplication::arguments(), CheminIniDefaut(), &langueInconnue),
        false);

    QCommandLineParser ligne;
    ligne.setApplicationDescription(Ondaxis::tr(
        "Oscilloscope Tektronix TDS à deux voies simulé, servi comme socket SCPI brut : "
        "une ligne reçue est un message, chaque réponse est suivie d'un saut de ligne. "
        "Un générateur alimente CH1 ; CH2 est sa sortie à travers un circuit (RC passe-bas "
        "par défaut, RC passe-haut, RLC passe-bande ou échelle de trois cellules RC). "
        "Affiche « tds-sim: port N » dès l'écoute. Tous les clients partagent le même "
        "oscilloscope. Avec --port-generateur, le générateur qui alimente CH1 est servi lui "
        "aussi, comme générateur de fonctions SCPI (SOUR1:FREQ, SOUR1:VOLT en V crête à crête, "
        "SOUR1:FUNC SIN, OUTP1 ON…), sur un second port annoncé par "
        "« tds-sim: generateur port N » ; comme un vrai générateur à la mise sous tension, sa "
        "charge est de 50 ohms (OUTP1:LOAD INF pour l'oscilloscope à haute impédance). Avec "
        "--generateur-serie, un générateur DDS simulé (FeelTech FY6900, FY6800 ou FY3224S, ou "
        "JDS6600) commande le même signal depuis un pseudo-terminal annoncé par « tds-sim: "
        "generateur serie CHEMIN », "
        "à ouvrir comme ressource ASRLCHEMIN::INSTR."));
    ligne.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  Ondaxis::tr("Port TCP (0 : un port libre). Défaut : 5025."),
                                  QStringLiteral("N"), QStringLiteral("5025"));
    const QCommandLineOption portGenerateur(
        QStringLiteral("port-generateur"),
        Ondaxis::tr("Sert aussi le générateur de fonctions simulé sur ce port TCP (0 : un port "
                    "libre). Sans cette option, le générateur n'est pas servi."),
        QStringLiteral("N"));
    const QCommandLineOption generateurSerie(
        QStringLiteral("generateur-serie"),
        Ondaxis::tr("Sert aussi un générateur DDS simulé sur un pseudo-terminal, avec le "
                    "protocole série de son modèle : fy6900 ou feeltech (WMF, WMA, WMN…, "
                    "lignes finies par LF, l'entier de WMF lu en hertz), fy6800 (le même "
                    "protocole, l'entier de WMF lu en µHz), fy3200 (FY3224S à 9600 bauds : "
                    "a, bf, ba, cf…) ou jds6600 (:w23=…, :ok, lignes finies par CR LF)."),
        Ondaxis::tr("protocole"));
    const QCommandLineOption panneGenerateur(QStringLiteral("panne-generateur"),
                                             Ondaxis::tr(AidePanneGenerateur),
                                             QStringLiteral("type"));
    const QCommandLineOption hote(QStringLiteral("hote"),
                                  Ondaxis::tr("Adresse d'écoute. Défaut : 127.0.0.1."),
                                  Ondaxis::tr("adresse"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption distant(
        QStringLiteral("distant"),
        Ondaxis::tr("Autorise une adresse d'écoute autre que la boucle locale "
                    "(l'oscilloscope devient joignable depuis le réseau)."));
    const QCommandLineOption forme(QStringLiteral("forme"),
                                   Ondaxis::tr("Forme du générateur : sinus, carre, triangle."),
                                   Ondaxis::tr("forme"));
    const QCommandLineOption frequence(QStringLiteral("frequence"),
                                       Ondaxis::tr("Fréquence du générateur en Hz (1000)."),
                                       QStringLiteral("Hz"));
    const QCommandLineOption amplitude(QStringLiteral("amplitude"),
                                       Ondaxis::tr("Amplitude crête du générateur en V (2)."),
                                       QStringLiteral("V"));
    const QCommandLineOption decalage(QStringLiteral("decalage"),
                                      Ondaxis::tr("Décalage continu du générateur en V (0)."),
                                      QStringLiteral("V"));
    const QCommandLineOption circuit(
        QStringLiteral("circuit"),
        Ondaxis::tr("Circuit entre CH1 et CH2 : passe-bas, passe-haut, direct, passe-bande "
                    "(RLC série, sortie aux bornes de R), echelle-rc (trois cellules RC "
                    "identiques en cascade)."),
        QStringLiteral("circuit"));
    const QCommandLineOption coupure(
        QStringLiteral("coupure"),
        Ondaxis::tr("Fréquence de coupure du circuit RC, 1/(2πRC) de chaque cellule de "
                    "l'échelle, ou fréquence de résonance du passe-bande, en Hz (1000)."),
        QStringLiteral("Hz"));
    const QCommandLineOption qualite(
        QStringLiteral("qualite"),
        Ondaxis::tr("Facteur de qualité du passe-bande, de 0,01 à 1000 (1)."),
        QStringLiteral("Q"));
    const QCommandLineOption bruit(
        QStringLiteral("bruit"),
        Ondaxis::tr("Écart type du bruit ajouté aux deux voies en V (0)."), QStringLiteral("V"));
    const QCommandLineOption continuSortie(
        QStringLiteral("continu-sortie"),
        Ondaxis::tr("Niveau continu ajouté à la seule sortie du circuit (CH2), en V : un étage "
                    "polarisé (0)."),
        QStringLiteral("V"));
    const QCommandLineOption sonde(
        QStringLiteral("sonde"),
        Ondaxis::tr("Facteur des sondes, 1 ou 10 : avec 10, l'oscilloscope ne prend pas moins "
                    "de 20 mV/div (1)."),
        QStringLiteral("N"));
    const QCommandLineOption graine(QStringLiteral("graine"),
                                    Ondaxis::tr("Graine du bruit (1)."), QStringLiteral("N"));
    const QCommandLineOption voltsDiv1(QStringLiteral("volts-div1"),
                                       Ondaxis::tr("Sensibilité de CH1 en V/div (1)."),
                                       QStringLiteral("V"));
    const QCommandLineOption voltsDiv2(QStringLiteral("volts-div2"),
                                       Ondaxis::tr("Sensibilité de CH2 en V/div (1)."),
                                       QStringLiteral("V"));
    const QCommandLineOption secondesDiv(QStringLiteral("secondes-div"),
                                         Ondaxis::tr("Base de temps en s/div (0.00025)."),
                                         QStringLiteral("s"));
    const QCommandLineOption sansCh1(QStringLiteral("sans-ch1"),
                                     Ondaxis::tr("CH1 non affichée."));
    const QCommandLineOption sansCh2(QStringLiteral("sans-ch2"),
                                     Ondaxis::tr("CH2 non affichée."));
    const QCommandLineOption declenchement(
        QStringLiteral("declenchement"),
        Ondaxis::tr("Indice du point de déclenchement dans l'enregistrement (0 à 2499 sur le "
                    "TDS ; le milieu par défaut)."),
        QStringLiteral("N"));
    const QCommandLineOption enregistrement(
        QStringLiteral("enregistrement"),
        Ondaxis::tr("Longueur d'enregistrement, parmi celles du modèle (TBS1052C : 1000, 2000 "
                    "ou 20000 ; 20000 à la mise sous tension)."),
        QStringLiteral("N"));
    const QCommandLineOption autoreglage(
        QStringLiteral("autoreglage"),
        Ondaxis::tr("Règle base de temps et sensibilités d'après le signal (comme AUTOSET)."));
    const QCommandLineOption modele(
        QStringLiteral("modele"),
        Ondaxis::tr("Modèle simulé, qui parle le dialecte de sa famille : %1 (TDS2012).")
            .arg(TOscilloSimule::ModelesSimules().join(QStringLiteral(", "))),
        Ondaxis::tr("modele"));
    const QCommandLineOption identite(QStringLiteral("identite"),
                                      Ondaxis::tr("Réponse à *IDN?."), Ondaxis::tr("texte"));
    const QCommandLineOption sansEntetes(QStringLiteral("sans-entetes"),
                                         Ondaxis::tr("Démarre avec HEADER OFF."));
    const QCommandLineOption panne(QStringLiteral("panne"), Ondaxis::tr(AidePanne),
                                   QStringLiteral("spec"));
    const QCommandLineOption tempsReel(
        QStringLiteral("temps-reel"),
        Ondaxis::tr("L'oscilloscope à sa vitesse : une acquisition prend dix divisions de sa "
                    "base de temps après 20 ms de réarmement, et commence 50 ms après un "
                    "changement du générateur ; une réponse prend la latence plus ses "
                    "octets au débit."));
    const QCommandLineOption latence(QStringLiteral("latence"),
                                     Ondaxis::tr("Avec --temps-reel : latence d'une réponse "
                                                 "en ms (3)."),
                                     QStringLiteral("MS"));
    const QCommandLineOption debit(QStringLiteral("debit"),
                                   Ondaxis::tr("Avec --temps-reel : débit des réponses en "
                                               "octets par seconde (20000)."),
                                   Ondaxis::tr("OCTETS/S"));
    ligne.addOptions({port,          portGenerateur, hote,      distant,     forme,   frequence,
                      amplitude,     decalage,       circuit,   coupure,     qualite, bruit,
                      graine,        voltsDiv1,      voltsDiv2, secondesDiv, sansCh1, sansCh2,
                      declenchement, autoreglage,    identite,  sansEntetes, panne});
    ligne.addOptions({generateurSerie, panneGenerateur});
    ligne.addOptions({tempsReel, latence, debit, modele, continuSortie, sonde});
    ligne.addOption(enregistrement);
    const QCommandLineOption langue(
        QStringLiteral("langue"),
        Ondaxis::tr("Langue des messages et de cette aide, à la place de celle du bureau."),
        QStringLiteral("fr|en"));
    ligne.addOption(langue);
    ligne.process(app);

    QTextStream erreurs(stderr);
    TOscilloSimule oscillo;
    QHostAddress adresse;
    quint16 numeroPort = 0;
    quint16 numeroPortGenerateur = 0;
    TGenerateurDdsSimule::Protocole protocoleSerie = TGenerateurDdsSimule::FeelTech;
    TPanneGenerateurLue panneGen;
    try {
        if (!langueInconnue.isEmpty())
            throw Erreur(Ondaxis::tr("Langue inconnue : %1 (fr ou en).").arg(langueInconnue));
        if (!ligne.positionalArguments().isEmpty())
            throw Erreur(Ondaxis::tr("Argument inattendu : « %1 »")
                             .arg(ligne.positionalArguments().constFirst()));
        const int p = Entier(QStringLiteral("port"), ligne.value(port));
        if (p < 0 || p > 65535) throw Erreur(Ondaxis::tr("Port invalide : %1").arg(p));
        numeroPort = static_cast<quint16>(p);
        if (ligne.isSet(portGenerateur)) {
            const int g = Entier(QStringLiteral("port-generateur"), ligne.value(portGenerateur));
            if (g < 0 || g > 65535)
                throw Erreur(Ondaxis::tr("Port du générateur invalide : %1").arg(g));
            numeroPortGenerateur = static_cast<quint16>(g);
        }
        if (ligne.isSet(generateurSerie)) {
            const QString p = ligne.value(generateurSerie).trimmed().toLower();
            if (p == QLatin1String("feeltech") || p == QLatin1String("fy6900"))
                protocoleSerie = TGenerateurDdsSimule::FeelTech;
            else if (p == QLatin1String("fy6800"))
                protocoleSerie = TGenerateurDdsSimule::FeelTechMicro;
            else if (p == QLatin1String("fy3200"))
                protocoleSerie = TGenerateurDdsSimule::Fy3200;
            else if (p == QLatin1String("jds6600"))
                protocoleSerie = TGenerateurDdsSimule::Jds6600;
            else
                throw Erreur(Ondaxis::tr("Protocole de générateur série inconnu : « %1 » "
                                         "(feeltech, fy6900, fy6800, fy3200 ou jds6600)")
                                 .arg(ligne.value(generateurSerie)));
        }
        if (ligne.isSet(panneGenerateur))
            panneGen = LitPanneGenerateur(ligne.value(panneGenerateur));
        // First: the model sets the power-on state the other options change.
        if (ligne.isSet(modele)) oscillo.SetModele(ligne.value(modele));
        if (ligne.isSet(enregistrement))
            oscillo.SetEnregistrement(
                Entier(QStringLiteral("enregistrement"), ligne.value(enregistrement)));
        if (!adresse.setAddress(ligne.value(hote)))
            throw Erreur(Ondaxis::tr("Adresse invalide : « %1 »").arg(ligne.value(hote)));
        if (!adresse.isLoopback() && !ligne.isSet(distant))
            throw Erreur(Ondaxis::tr("L'adresse %1 n'est pas locale : ajoutez --distant pour "
                                     "rendre l'oscilloscope simulé joignable depuis le réseau.")
                             .arg(adresse.toString()));
        if (ligne.isSet(forme)) {
            const QString f = ligne.value(forme).toLower();
            if (f == QLatin1String("sinus"))
                oscillo.SetForme(foSinus);
            else if (f == QLatin1String("carre"))
                oscillo.SetForme(foCarre);
            else if (f == QLatin1String("triangle"))
                oscillo.SetForme(foTriangle);
            else
                throw Erreur(Ondaxis::tr("Forme inconnue : « %1 »").arg(ligne.value(forme)));
        }
        if (ligne.isSet(circuit)) {
            const std::optional<TCircuit> c = CircuitNomme(ligne.value(circuit));
            if (!c)
                throw Erreur(Ondaxis::tr("Circuit inconnu : « %1 »").arg(ligne.value(circuit)));
            oscillo.SetCircuit(*c);
        }
        if (ligne.isSet(frequence))
            oscillo.SetFrequence(Nombre(QStringLiteral("frequence"), ligne.value(frequence)));
        if (ligne.isSet(amplitude))
            oscillo.SetAmplitude(Nombre(QStringLiteral("amplitude"), ligne.value(amplitude)));
        if (ligne.isSet(decalage))
            oscillo.SetDecalage(Nombre(QStringLiteral("decalage"), ligne.value(decalage)));
        if (ligne.isSet(coupure))
            oscillo.SetCoupure(Nombre(QStringLiteral("coupure"), ligne.value(coupure)));
        if (ligne.isSet(qualite))
            oscillo.SetQualite(Nombre(QStringLiteral("qualite"), ligne.value(qualite)));
        if (ligne.isSet(continuSortie))
            oscillo.SetDecalageSortie(
                Nombre(QStringLiteral("continu-sortie"), ligne.value(continuSortie)));
        if (ligne.isSet(sonde)) oscillo.SetSonde(Entier(QStringLiteral("sonde"), ligne.value(sonde)));
        if (ligne.isSet(bruit) || ligne.isSet(graine)) {
            const double b =
                ligne.isSet(bruit) ? Nombre(QStringLiteral("bruit"), ligne.value(bruit)) : 0.0;
            const int g =
                ligne.isSet(graine) ? Entier(QStringLiteral("graine"), ligne.value(graine)) : 1;
            oscillo.SetBruit(b, static_cast<std::uint32_t>(g));
        }
        if (ligne.isSet(voltsDiv1))
            oscillo.SetVoltsParDivision(
                1, Nombre(QStringLiteral("volts-div1"), ligne.value(voltsDiv1)));
        if (ligne.isSet(voltsDiv2))
            oscillo.SetVoltsParDivision(
                2, Nombre(QStringLiteral("volts-div2"), ligne.value(voltsDiv2)));
        if (ligne.isSet(secondesDiv))
            oscillo.SetSecondesParDivision(
                Nombre(QStringLiteral("secondes-div"), ligne.value(secondesDiv)));
        if (ligne.isSet(autoreglage)) oscillo.Autoreglage();
        if (ligne.isSet(tempsReel)) {
            TOscilloSimule::TTempsReel t;
            t.actif = true;
            if (ligne.isSet(latence)) {
                t.latenceMs = Entier(QStringLiteral("latence"), ligne.value(latence));
                if (t.latenceMs < 0) throw Erreur(Ondaxis::tr("Latence négative"));
            }
            if (ligne.isSet(debit)) {
                t.debit = Nombre(QStringLiteral("debit"), ligne.value(debit));
                if (!(t.debit > 0)) throw Erreur(Ondaxis::tr("Débit nul ou négatif"));
            }
            oscillo.SetTempsReel(t);
        } else if (ligne.isSet(latence) || ligne.isSet(debit)) {
            throw Erreur(
                Ondaxis::tr("--latence et --debit ne s'emploient qu'avec --temps-reel"));
        }
        if (ligne.isSet(sansCh1)) oscillo.SetVoieAffichee(1, false);
        if (ligne.isSet(sansCh2)) oscillo.SetVoieAffichee(2, false);
        if (ligne.isSet(declenchement))
            oscillo.SetPointDeclenchement(
                Entier(QStringLiteral("declenchement"), ligne.value(declenchement)));
        if (ligne.isSet(identite)) oscillo.SetIdentite(ligne.value(identite));
        if (ligne.isSet(sansEntetes)) oscillo.SetEntetes(false);
        for (const QString& spec : ligne.values(panne))
            oscillo.AjoutePanne(LitPanne(spec));
    } catch (const Erreur& e) {
        erreurs << "tds-sim: " << e.texte() << Qt::endl;
        return 2;
    }

    TServeurSimule serveur(oscillo);
    if (!serveur.Ecoute(adresse, numeroPort)) {
        erreurs << "tds-sim: " << serveur.MessageErreur() << Qt::endl;
        return 1;
    }
    // The generator drives the same scope: its settings change the signal
    // that every client of the scope's port sees.
    TGenerateurSimule generateur(oscillo);
    generateur.SetPanne(panneGen.type, panneGen.delaiMs);
    TServeurSimule serveurGenerateur(generateur);
    if (ligne.isSet(portGenerateur) && !serveurGenerateur.Ecoute(adresse, numeroPortGenerateur)) {
        erreurs << "tds-sim: " << serveurGenerateur.MessageErreur() << Qt::endl;
        return 1;
    }
    // The DDS generator on its pseudo-terminal drives the same scope too.
    TGenerateurDdsSimule generateurDds(oscillo, protocoleSerie);
    if (panneGen.type == pgCharabia || panneGen.type == pgRetard || panneGen.type == pgEcart ||
        panneGen.type == pgEcho || panneGen.type == pgWmfHertz)
        generateurDds.SetPanne(panneGen.type, panneGen.delaiMs);
    TServeurSerieSimule serveurSerie(generateurDds, generateurDds.FinLigne());
    if (ligne.isSet(generateurSerie) && !serveurSerie.Ouvre()) {
        erreurs << "tds-sim: " << serveurSerie.MessageErreur() << Qt::endl;
        return 1;
    }
    std::printf("tds-sim: port %u\n", static_cast<unsigned>(serveur.Port()));
    if (ligne.isSet(portGenerateur))
        std::printf("tds-sim: generateur port %u\n",
                    static_cast<unsigned>(serveurGenerateur.Port()));
    if (ligne.isSet(generateurSerie))
        std::printf("tds-sim: generateur serie %s\n", qPrintable(serveurSerie.Chemin()));
    std::fflush(stdout);
    return app.exec();
}
