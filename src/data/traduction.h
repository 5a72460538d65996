#pragma once
// The interface's language. The program's texts are written in French, the
// source of Qt's translation machinery (tr(), QCoreApplication::translate);
// English comes from translations/ondaxis_en.ts, compiled with lrelease and
// embedded in the executable. Qt's own texts (the file dialog's
// "Enregistrer", "Annuler", "Voir dans", the standard buttons) follow the
// same language, French from the translations Debian installs with Qt
// (package qt6-translations-l10n), English being Qt's own.
//
// Texts that are data rather than interface never go through translation:
// file contents, column names and units, the link's transfer texts and
// orders, the settings file's keys, the debug log, instrument commands.

#include <QProcessEnvironment>
#include <QString>

enum class TLangue { Francais, Anglais };

// The language asked by `force` ("fr" or "en": the command line's --langue,
// else the settings file's Langue=), or, when it is empty, the desktop's:
// the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that
// is set and not empty; French when it names French ("fr", "fr_FR.UTF-8",
// "fr_CA"...), English for any other value or none at all.
TLangue ChoisitLangue(const QString& force,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
// "fr" or "en" read as a language; false for any other text.
bool LitLangue(const QString& texte, TLangue& langue);

// Installs the translations of `langue` for the whole program, replacing
// those of a previous call: the program's own (none for French, its source
// language) and, with `qt`, Qt's. False when one could not be loaded (the
// texts then stay in French, or Qt's in English).
bool InstalleLangue(TLangue langue, bool qt = true);
// The language installed last (French before any call).
TLangue LangueInstallee();

// The language of a run: the command line's "--langue fr|en" (or
// "--langue=fr"), else `Langue=` of section [General] of the settings file
// `fichierIni`, else the desktop's (ChoisitLangue). An unknown value on the
// command line is returned in `inconnue` (the caller tells it) and the
// next source decides; an unknown value in the settings file is ignored.
TLangue LangueDuProgramme(const QStringList& arguments, const QString& fichierIni,
                          QString* inconnue = nullptr);
// The settings file InitialiseEmplacement names, found without creating
// anything (the language is chosen before); empty when the documents
// folder is unknown.
QString CheminIniDefaut();
