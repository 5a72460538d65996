#pragma once
// The one seam through which the program asks the user something or tells
// them something: confirmation and information boxes, the error box, the
// save-file question and the end of the program. The default implementation
// shows Qt dialogs; tests install a scripted one so no real modal box opens.

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The application's title: the caption of the error box (and of every box
// the program shows without a caption of its own).
QString TitreApplication();

// The error box the Qt seam shows (not yet shown): caption, icon, text and
// its OK button.
std::unique_ptr<QMessageBox> BoiteErreur(const QString& message);

// The answer to a question whose "Non" discards data: "Annuler" goes back
// to where the user was, with nothing lost.
enum class TChoix { Oui, Non, Annuler };

// A question box the Qt seam shows (not yet shown): "Oui" and "Non"
// (objectNames "OuiBtn", "NonBtn"), and "Annuler" ("AnnulerBtn") when
// `annulable`. Escape or closing the box answers "Annuler" when the box has
// it, "Non" otherwise: Escape never says yes.
std::unique_ptr<QMessageBox> BoiteQuestion(const QString& message, bool annulable);
// What the user chose in a question box once it closed; a box closed
// without a choice is "Annuler" (or "Non" for a box without "Annuler").
TChoix ChoixBoite(const QMessageBox& boite);

// What a save-file dialog is asked.
struct TQuestionFichier {
    QString titre;
    QString repertoire;      // initial folder
    QString nomFichier;      // proposed name
    QStringList filtres;     // "Fichiers Kurvanta (*.kv3)", ...
    int indexFiltre = 0;     // the filter selected at start
    QString extensionDefaut; // added when the user typed none ("kv3")
};

struct TReponseFichier {
    bool accepte = false;
    QString chemin;
    int indexFiltre = 0; // the filter chosen by the user
};

// The save-file dialog the Qt seam shows (not yet shown), and the answer
// it gave once closed (cancelled when it was not accepted).
std::unique_ptr<QFileDialog> BoiteFichier(QWidget* parent, const TQuestionFichier& question);
TReponseFichier ReponseBoiteFichier(const QFileDialog& boite, const TQuestionFichier& question);

class TDialogues {
public:
    virtual ~TDialogues() = default;
    // Yes/No confirmation whose "Non" loses nothing; true only for Yes.
    virtual bool Confirme(const QString& message) = 0;
    // A question whose "Non" discards data: "Oui", "Non" and "Annuler".
    virtual TChoix Demande(const QString& message) = 0;
    // Information box with one OK button.
    virtual void Informe(const QString& message) = 0;
    // Error box of the general error handler.
    virtual void Erreur(const QString& message) = 0;
    // Save-file question.
    virtual TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) = 0;
    // Ends the program with an exit code.
    virtual void Quitte(int code) = 0;
};

// The seam in use. Never null: the Qt implementation by default.
TDialogues& Dialogues();
// Installs another implementation (not owned); nullptr restores the default.
void FixeDialogues(TDialogues* dialogues);

bool Confirme(const QString& message);
TChoix Demande(const QString& message);
void Informe(const QString& message);

// The general error handler: shows the text of an error that nobody caught
// in the error box, and lets the program go on. The text of an `Erreur` is
// shown as it stands. While the error box is open, a further error is
// written to the standard error instead of opening a second box.
void GestionnaireErreur(const std::exception& e);
void GestionnaireErreurInconnue();

// Records every question and answers from a script. Used by the tests and
// by the headless command line (which answers "no" and prints messages).
class TDialoguesScript : public TDialogues {
public:
    // Answers given in order; when empty, Confirme answers `confirmeDefaut`
    // and DemandeFichier answers "cancelled". Demande takes the next of
    // `reponsesChoix`, and once those are used up the next yes or no of
    // `reponsesConfirme` (then `confirmeDefaut`) as "Oui" or "Non".
    QList<bool> reponsesConfirme;
    bool confirmeDefaut = false;
    QList<TChoix> reponsesChoix;
    QList<TReponseFichier> reponsesFichier;
    // Also writes every message to the standard error (command line).
    bool imprime = false;

    // What was asked, in order: `confirmations` holds the questions of
    // Confirme and Demande alike, `demandes` those of Demande only.
    QStringList confirmations;
    QStringList demandes;
    QStringList informations;
    QStringList erreurs;
    QList<TQuestionFichier> questionsFichier;
    QList<int> sorties;

    bool Confirme(const QString& message) override;
    TChoix Demande(const QString& message) override;
    void Informe(const QString& message) override;
    void Erreur(const QString& message) override;
    TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) override;
    void Quitte(int code) override;
};

// For the time of its life, what the program would show in an information
// or error box goes to `retenu` instead (an unattended run must not stop on
// a modal box until someone clicks OK); questions, file choices and the end
// of the program go on to the seam that was in place, restored at the end.
class TMessagesRetenus : public TDialogues {
public:
    explicit TMessagesRetenus(std::function<void(const QString&)> retenu);
    ~TMessagesRetenus() override;
    TMessagesRetenus(const TMessagesRetenus&) = delete;
    TMessagesRetenus& operator=(const TMessagesRetenus&) = delete;

    bool Confirme(const QString& message) override { return precedent_.Confirme(message); }
    TChoix Demande(const QString& message) override { return precedent_.Demande(message); }
    void Informe(const QString& message) override { retenu_(message); }
    void Erreur(const QString& message) override { retenu_(message); }
    TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) override {
        return precedent_.DemandeFichier(parent, question);
    }
    void Quitte(int code) override { precedent_.Quitte(code); }

private:
    TDialogues& precedent_;
    std::function<void(const QString&)> retenu_;
};
