#include "config/settings.h"

Settings settings;

// The two colour sets: sentence, line, number, justification, frame, error
// message; ordinary messages and messbackgroundcolor are the same in both.
void setcolourset(bool mono) {
  if (mono) {
    settings.sentencecolor = 15;
    settings.linecolor = 7;
    settings.numbercolor = 7;
    settings.notokmessagecolor = 7;
  } else {
    settings.sentencecolor = 14;
    settings.linecolor = 1;
    settings.numbercolor = 14;
    settings.notokmessagecolor = 12;
  }
  settings.justifycolor = 7;
  settings.framecolor = 7;
  settings.okmessagecolor = 7;
  settings.messbackgroundcolor = 15;
}

void setdefaults() {
  const std::uint8_t mono = settings.monodisplay;
  settings = Settings();
  settings.monodisplay = mono;
  setcolourset(mono != 0);
}
