// Every text the merge window shows, in one place: the window and stage
// captions, titles, column headers, tool-button captions and hints, the help
// titles, and the questions and notices of the three stages. UTF-8; "&" marks
// a control's Alt letter and "\r" breaks a line in the message dialog.
#pragma once

namespace manage_texts {

// The window, before a stage opens, and the stage captions.
inline constexpr const char* kWindowCaption = "Odświeżanie zasobów Spiżarni i Książki kucharskiej";
inline constexpr const char* kStage1Caption = "Etap 1/3 - migracja składników Spiżarni";
inline constexpr const char* kStage2Caption = "Etap 2/3 - migracja Książki kucharskiej";
inline constexpr const char* kStage3Caption =
    "Etap 3/3 - weryfikacja składników Książki kucharskiej";

// The help panel.
inline constexpr const char* kHelpButton = "Pomoc F1";
inline constexpr const char* kHelpExit = "Zamknij (Alt-&x)";
inline constexpr const char* kHelpTitle1 = "Pomoc: Etap 1/3 - migracja składników Spiżarni";
inline constexpr const char* kHelpTitle2 = "Pomoc: Etap 2/3 - migracja Książki kucharskiej";
inline constexpr const char* kHelpTitle3 =
    "Pomoc: Etap 3/3 - weryfikacja składników Książki kucharskiej";
// The help documents among the installer's resources, by stage.
inline constexpr const char* kHelpDocuments[3] = {"HelpSLO", "HelpBook", "HelpSLOBook"};

// Captions shared by the stages' tool buttons.
inline constexpr const char* kBack = "<< &Cofnij";
inline constexpr const char* kRename = "&Nowa nazwa";
inline constexpr const char* kAdd = "&Dodaj";
inline constexpr const char* kShowAdded = "Pok&aż dodane";
inline constexpr const char* kDelete = "&Usuń";
inline constexpr const char* kSetAside = "&Odłóż";
inline constexpr const char* kCancel = "Anuluj (Alt-&x)";
inline constexpr const char* kSave = "Zapi&sz >>";
inline constexpr const char* kCancelHint = "Przerwij instalację";

// Column headers shared by several lists.
inline constexpr const char* kIngredientName = "Nazwa składnika";
inline constexpr const char* kCategory = "Kategoria";

// Stage 1.
inline constexpr const char* kOddSLOTitle =
    "Lista składników dotychczasowej spiżarni, nie użytych w nowoinstalowanej spiżarni";
inline constexpr const char* kSpizarniaTitle =
    "Lista składników spiżarni Zuvo, dostępnych po pomyślnym zakończeniu instalacji";
inline constexpr const char* kSpizarniaRenHint = "Zmień nazwę wybranego składnika";
inline constexpr const char* kSpizarniaMoveHint = "Przenieś zaznaczone składniki do nowej spiżarni";
inline constexpr const char* kSLOShowHint =
    "Pokaż składniki Twojej dotychczasowej spiżarni, które zostaną zachowane w nowej";
inline constexpr const char* kSLODelHint = "Usuń zaznaczone składniki z nowej spiżarni";
inline constexpr const char* kSLOMoveHint = "Odłóż zaznaczone składniki z nowej spiżarni";
inline constexpr const char* kSpizarniaSaveHint =
    "Kontynuuj instalację. Lista składników po prawej zostanie zapisana w spiżarni";

// Stage 2.
inline constexpr const char* kOddBookTitle =
    "Lista nowych potraw, nie dodanych do książki Zuvo (potrawy o kolidującej nazwie lub "
    "odłożone)";
inline constexpr const char* kBookTitle =
    "Lista potraw książki kucharskiej Zuvo, dostępnych po pomyślnym zakończeniu instalacji";
inline constexpr const char* kBookOddListHeader = "Potrawy oczekujące na dodanie";
inline constexpr const char* kBookListHeader = "Lista potraw w nowej Książce";
inline constexpr const char* kBookRenHint = "Zmień nazwę wybranej potrawy";
inline constexpr const char* kBookOddMoveHint = "Przenieś potrawę do książki kucharskiej";
inline constexpr const char* kBookDelHint = "Usuń zaznaczone potrawy z książki kucharskiej";
inline constexpr const char* kBookShowAllHint = "Pokaż Twoje potrawy w książce kucharskiej";
inline constexpr const char* kBookMoveHint = "Odłóż zaznaczone potrawy";
inline constexpr const char* kBookSaveHint =
    "Kontynuuj instalację. Lista potraw po prawej zostanie zapisana w książce kucharskiej";
// The line list's first column title: kModified, the date, ", ", the
// exchange-weight label and kEquals.
inline constexpr const char* kModified = "Zmodyfikowano ";
inline constexpr const char* kEquals = " =";
inline constexpr const char* kCarbExchangeWeight = "rw";
inline constexpr const char* kPheExchangeWeight = "[rPhe]";

// Stage 3.
inline constexpr const char* kOddSLOBookTitle =
    "Lista składników użytych w recepturach Książki kucharskiej, ale nieobecnych w nowej Spiżarni";
inline constexpr const char* kSLOBookTitle =
    "Lista składników nowej Spiżarni. Receptury Książki muszą składać się wyłącznie z tych "
    "składników";
inline constexpr const char* kOddSLOBookListHeader = "Lista brakujących składników";
inline constexpr const char* kOddSLOBookBookListHeader = "Potrawy zawierające składnik";
inline constexpr const char* kOddSLOBookPotrawyListHeader = "Potrawy niedodane";
inline constexpr const char* kToggleShowRecipes = "&Pokazuj potrawy ze składnikiem";
inline constexpr const char* kToggleShowDetails = "&Pokazuj dane składnika";
inline constexpr const char* kOddSLOBookRenHint = "Zmień nazwę składnika";
inline constexpr const char* kOddSLOBookAddHint = "Dodaj składnik do nowej spiżarni";
inline constexpr const char* kReplace = "&Wymień na";
inline constexpr const char* kReplaceHint =
    "Zamień nieznany składnik na wybrany składnik nowej spiżarni";
inline constexpr const char* kSLOBookShowHint = "Pokaż dodane składniki nowej spiżarni";
inline constexpr const char* kSLOBookBackHint =
    "Odłóż zaznaczone składniki z nowej spiżarni. Potrawy je zawierające nie zostaną zapisane w "
    "nowej książce kucharskiej";
inline constexpr const char* kSLOBookSaveHint =
    "Kontynuuj instalację. Potrawy zawierające niedodane składniki NIE zostaną zapisane w "
    "książce kucharskiej";
// Categories that take the missing items added in stage 3, by kind.
inline constexpr const char* kOldIngredients = "Stare składniki";
inline constexpr const char* kOldStocks = "Stare zapasy";
inline constexpr const char* kOldLabels = "Stare etykiety";

// Questions (warning kind, two buttons).
inline constexpr const char* kBackQuestion1 =
    "Modyfikacje składników w Spiżarni zostaną zignorowane.";
inline constexpr const char* kBackQuestion2 = "Modyfikacje potraw w Książce\rzostaną zignorowane.";
inline constexpr const char* kBackQuestion3 =
    "Modyfikacje brakujących składników\rw Spiżarni i potraw w Książce\rzostaną zignorowane.";
inline constexpr const char* kAbortQuestion =
    "Przerwanie instalacji spwoduje utratę wszystkich dotychczas wprowadzonych modyfikacji "
    "Spiżarni i Książki kucharskiej.";
inline constexpr const char* kSaveQuestion1 =
    "Nie wszystkie składniki Twojej spiżarni zostały dodane do nowej Spiżarni.\rPominięte "
    "składniki zostaną utracone.\rKontunuować?";
inline constexpr const char* kSaveQuestion2 =
    "Nie wszystkie potrawy zostały dodane do nowej książki kucharskiej.\rPominięte potrawy "
    "zostaną utracone.\rKontunuować?";
inline constexpr const char* kSaveQuestion3 =
    "Niektóre potrawy i użyte w nich składniki zostaną pominięte.\rAkceptuj, by zapisać "
    "modyfikacje\ri dokończyć instalację";

// The notice of a refused rename: kRenameRefusedBefore, the typed text,
// kRenameRefusedAfter (error kind, one button).
inline constexpr const char* kRenameRefusedBefore = "Składnik o nazwie\r";
inline constexpr const char* kRenameRefusedAfter =
    "\ristnieje w nowotworzonej Spiżarni.\rNazwa pozostanie niezmieniona";

}  // namespace manage_texts
