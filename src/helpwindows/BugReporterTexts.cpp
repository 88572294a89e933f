// The bug report window's texts. Each read asks the installed translations for the key
// "BugReporter.<name>" (context "BugReporter") and falls back to the English text here.
#include "helpwindows/BugReporter.h"

#include <QCoreApplication>

namespace net {

namespace {

// Uses the key itself as the source text, so one lookup both finds a translation and shows when
// there is none: translate() hands back its source text when no installed translator knows it.
// With no translation for kSend, the lookup returns "BugReporter.kSend", which equals the key, and
// the result is "Send".
QString Localized(const char* name, const char* english, const QString& language)
{
    Q_UNUSED(language);   // the user's current language: the translations installed for it
    // The key is put together at run time, so lupdate cannot collect these texts from the source;
    // translation files must carry the full key, prefix included, as their source text.
    const QByteArray key = QByteArray("BugReporter.") + name;
    // Nothing is cached: a translator installed later takes effect at the next call, while strings
    // already handed out keep their old text.
    const QString found = QCoreApplication::translate("BugReporter", key.constData());
    // An empty translation counts as missing too, so a blank entry cannot leave a label without
    // text. The Latin-1 comparison is exact because the keys are plain ASCII identifiers.
    if (found.isEmpty() || found == QLatin1String(key))
        return QString::fromUtf8(english);
    return found;
}

} // namespace

// Stringizing the method's name ties the key to it: renaming a method also changes its key, and
// translations under the old key no longer match. The default argument stays in the class
// declaration, as C++ does not allow repeating it here.
#define ORVANE_BUGREPORTER_TEXT(name, english) \
    QString BugReporter::name(const QString& language) { return Localized(#name, english, language); }

// Each name needs its declaration in BugReporter. Translations must keep the details callers rely
// on: kReasonException ends in a space because ShowExceptionReporter appends the description
// directly, and the % in kFileSaved is returned as it stands, not filled in here.
ORVANE_BUGREPORTER_TEXT(kBugReporterTitle, "BugReporter")
ORVANE_BUGREPORTER_TEXT(kNameLabel, "Your name:")
ORVANE_BUGREPORTER_TEXT(kEmailLabel, "Your email address:")
ORVANE_BUGREPORTER_TEXT(kClassificationApplicationFreezed, "Application freezed")
ORVANE_BUGREPORTER_TEXT(kClassificationBug, "Bug")
ORVANE_BUGREPORTER_TEXT(kClassificationCrash, "Crash")
ORVANE_BUGREPORTER_TEXT(kClassificationDataLoss, "Data loss")
ORVANE_BUGREPORTER_TEXT(kClassificationFeatureOrder, "Feature Order")
ORVANE_BUGREPORTER_TEXT(kClassificationFeatureRequest, "Feature Request")
ORVANE_BUGREPORTER_TEXT(kClassificationImportantBug, "Important bug")
ORVANE_BUGREPORTER_TEXT(kClassificationNotSet, "Not set")
ORVANE_BUGREPORTER_TEXT(kClassificationPerformance, "Performance")
ORVANE_BUGREPORTER_TEXT(kClassificationSecurityProblem, "Security problem")
ORVANE_BUGREPORTER_TEXT(kClassificationUsability, "Usability")
ORVANE_BUGREPORTER_TEXT(kClassificationUserInterface, "User interface")
ORVANE_BUGREPORTER_TEXT(kClassificationWish, "Wish")
ORVANE_BUGREPORTER_TEXT(kCompanyLabel, "Your Company:")
ORVANE_BUGREPORTER_TEXT(kSubject, "Short description:")
ORVANE_BUGREPORTER_TEXT(kProblemDescription, "Problem Description:")
ORVANE_BUGREPORTER_TEXT(kFeatureRequest, "Your feature request:")
ORVANE_BUGREPORTER_TEXT(kProduct, "Product:")
ORVANE_BUGREPORTER_TEXT(kReproduce, "Steps to reproduce:")
ORVANE_BUGREPORTER_TEXT(kCancel, "Cancel")
ORVANE_BUGREPORTER_TEXT(kSend, "Send")
ORVANE_BUGREPORTER_TEXT(kSave, "Save...")
ORVANE_BUGREPORTER_TEXT(kShowdetails, "Show details")
ORVANE_BUGREPORTER_TEXT(kTabPanelApplicationDetails, "Application details")
ORVANE_BUGREPORTER_TEXT(kTabPanelDescription, "Description")
ORVANE_BUGREPORTER_TEXT(kTabPanelYourDetails, "Your details")
ORVANE_BUGREPORTER_TEXT(kquitLabel, "Quit")
ORVANE_BUGREPORTER_TEXT(kContinueLabel, "Continue")
ORVANE_BUGREPORTER_TEXT(kContinueQuestion,
                        "The application had an error. Do you want to quit or do you want to continue?")
ORVANE_BUGREPORTER_TEXT(kContinueExplanation,
                        "If you continue the application may not work correctly as the current state may be undefined.")
ORVANE_BUGREPORTER_TEXT(kFailedToCreateTextFile, "Failed to create text file.")
ORVANE_BUGREPORTER_TEXT(kFileSaved, "The file was saved. Please email it to %. Thank you.")
ORVANE_BUGREPORTER_TEXT(kDescription, "Description:")
ORVANE_BUGREPORTER_TEXT(kClassification, "Classification:")
ORVANE_BUGREPORTER_TEXT(kInternetTrouble,
                        "There is a problem with the internet connection. You can now save the report and send it manually by email.")
ORVANE_BUGREPORTER_TEXT(kReasonCrash,
                        "This application crashed recently. You can send a bug report to us so we can fix it:")
ORVANE_BUGREPORTER_TEXT(kReasonBugReport, "Please enter your bug report in this form:")
ORVANE_BUGREPORTER_TEXT(kReasonException,
                        "This application has produced an error. Please fill this form so we can locate the bug and fix it: ")
ORVANE_BUGREPORTER_TEXT(kReasonFeature, "Please enter your feature request here:")
ORVANE_BUGREPORTER_TEXT(kComputer, "Your Computer:")

#undef ORVANE_BUGREPORTER_TEXT

} // namespace net
