#pragma once
// What the tests of the mode windows share: a measuring station on the
// simulated oscilloscope in a settings folder of its own, a mode window
// entered as the main window enters it (session set-up, the window shown
// and activated), message boxes answered by a script, the page dialog and
// the link for the transfers with an in-process stand-in for Kurvanta, and
// keys and clicks sent where a user's go.

#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "dialogs/constantedlg.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "link/serveurlien.h"
#include "modes/fenetremode.h"
#include "sim/oscillosimule.h"
#include "station/postemesure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// Kurvanta as far as the link goes: it serves its topic and takes (or
// refuses) the orders, noting them.
class TKurvantaFactice {
public:
    QStringList macros;
    bool accepte = true;

    TKurvantaFactice() {
        serveur_.AjouteSujet(QStringLiteral("ServeurDDE"), [this](const QStringList& lignes) {
            macros << lignes.join(QChar('\n'));
            if (!accepte) throw std::runtime_error("refusée");
        });
        if (!serveur_.Ecoute(QStringLiteral("Kurvanta"))) qFatal("service Kurvanta occupé");
    }

private:
    TServeurLien serveur_;
};

// Answers the modal dialogs that open while it lives: each new one is
// counted and the next button of `boutons` (by objectName) clicked in it,
// "CancelBtn" once the list is used up.
class TReponsesModales : public QObject {
public:
    explicit TReponsesModales(QStringList boutons = {}) : boutons_(std::move(boutons)) {
        connect(&battement_, &QTimer::timeout, this, [this] {
            QWidget* m = QApplication::activeModalWidget();
            // A question box is the seam's to answer.
            if (!m || m == derniere_ || qobject_cast<QMessageBox*>(m)) return;
            derniere_ = m;
            ++ouvertures;
            titres << m->objectName();
            const QString nom =
                boutons_.isEmpty() ? QStringLiteral("CancelBtn") : boutons_.takeFirst();
            if (auto* b = m->findChild<QAbstractButton*>(nom)) {
                // A dialog that closes and opens again is a new opening.
                QTimer::singleShot(0, b, [this, b] {
                    derniere_ = nullptr;
                    b->click();
                });
            } else {
                qWarning("bouton %s absent de %s", qPrintable(nom), qPrintable(m->objectName()));
            }
        });
        battement_.start(5);
    }
    int ouvertures = 0;
    QStringList titres; // objectName of each dialog opened

private:
    QStringList boutons_;
    QTimer battement_;
    QWidget* derniere_ = nullptr;
};

class TBancMode {
public:
    QTemporaryDir dossier;
    std::unique_ptr<TPosteMesure> poste;
    // The page dialog and the link, once `lien` was called.
    std::unique_ptr<TConstanteDlg> constante;
    std::unique_ptr<TFormDDE> dde;
    std::unique_ptr<TKurvantaFactice> kurvanta;

private:
    QPointer<QWidget> fenetre_; // the last mode window entered

public:

    // A new station on the simulator (replies awaited `delaiMs` at most),
    // identified, its signal without noise unless `bruit`; `dialogues`
    // answers every box. `modele`: the simulated model, which speaks its
    // family's dialect.
    void prepare(TDialoguesScript& dialogues, int delaiMs = 800, bool bruit = false,
                 const QString& modele = QStringLiteral("TDS2012")) {
        FixeDialogues(&dialogues);
        RepertoireDonnees = dossier.path() + QChar('/');
        NomFichierIni = RepertoireDonnees + QStringLiteral("Ondaxis.ini");
        QFile::remove(NomFichierIni);
        // What a window deleted by the previous test left to recover.
        for (const QString& f : QDir(dossier.path()).entryList({QStringLiteral("*.recup*")}))
            QFile::remove(dossier.filePath(f));
        NomVisa.clear();
        FixeSeparateurDecimal(QChar('.'));
        TConfigControle config;
        config.simulateur = true;
        config.racineSysfs = dossier.path() + QStringLiteral("/sysfs-vide");
        config.delaiMs = delaiMs;
        poste = std::make_unique<TPosteMesure>(std::make_unique<TTvc>(config));
        poste->fichierDebug.Recree({QStringLiteral("essai")}); // each test its own log
        poste->Tvc1()->Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        poste->FixeIdentite(poste->Session().Identifie(), true);
        if (!poste->oscilloPresent()) qFatal("simulateur absent");
        if (!bruit) sim().SetBruit(0.0);
    }
    // The window (deleted if still there), the link, the station.
    void termine(QWidget* fenetre) {
        delete fenetre;
        kurvanta.reset();
        dde.reset();
        constante.reset();
        poste.reset();
        FixeDialogues(nullptr);
        FixeSeparateurDecimal(QChar('.'));
    }

    // Enters mode `mode` with a window of class F, shown and active.
    template <class F> F* entre(Tmode mode) {
        poste->Session().MiseEnPlace();
        auto* w = new F(*poste, nullptr);
        TPosteMesure* p = poste.get();
        QObject::connect(w, &TFormMode::fermee, w, [p] { p->FixeMode(mNone); });
        poste->FixeMode(mode);
        w->Montre();
        QApplication::setActiveWindow(w);
        fenetre_ = w;
        return w;
    }

    // The page dialog and the link; `present`: Kurvanta runs and takes
    // the orders (otherwise it cannot be started).
    void lien(bool present = false) {
        constante = std::make_unique<TConstanteDlg>();
        dde = std::make_unique<TFormDDE>(*poste);
        dde->ClientDDE.Lanceur = [](const QString&) { return false; };
        dde->DelaiLancementMs = 0;
        dde->DelaiNouvelEssaiMs = 0;
        if (present) kurvanta = std::make_unique<TKurvantaFactice>();
    }

    TOscilloSimule& sim() { return *poste->Simulateur(); }

    // The lines of the debug log; of a file (Windows-1252, CR LF).
    static QStringList lignesFichier(const QString& chemin) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = DepuisWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // The bytes of a file; empty when it cannot be read.
    static QByteArray octets(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList journal() {
        return lignesFichier(RepertoireDonnees + QStringLiteral("Ondaxis.txt"));
    }
    // The commands of the debug log.
    static QStringList commandes() {
        QStringList r;
        for (const QString& l : journal())
            if (l.startsWith(QLatin1String("Command:#"))) r << l.mid(9).chopped(1);
        return r;
    }

    // A key where a user's goes: to the focused control of the active
    // window, or to the active window itself. A modal dialog that closed
    // leaves no window active offscreen: the window manager would give the
    // mode window back its activation, so does this.
    QWidget* cibleClavier() {
        if (!QApplication::activeWindow() && fenetre_) QApplication::setActiveWindow(fenetre_);
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        if (!w) qFatal("aucune fenêtre active");
        return w;
    }
    void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(cibleClavier(), k, m);
    }
    // A left click in the middle of `w`, press and release.
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};
