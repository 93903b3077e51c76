/*
 * Keeps the one App instance, made on first use, and fetches message texts in the options' current
 * language.
 */
#include "app_state.h"

#include "control/control.hpp"

namespace pell {

App& TheApp() {
    static App app;
    return app;
}

std::string Text(int32_t number) {
    const ProgramOptions& options = TheApp().options;
    ctl::Language language{options.currentLanguage, options.languageText};
    return language.Message(number);
}

}  // namespace pell
