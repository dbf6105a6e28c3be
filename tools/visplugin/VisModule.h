// The visualisation plug-in interface of the player (versions 2 and 5), as its public
// description gives it: the library exports winampVisGetHeader, whose header lists the modules;
// the player fills in the module's window, instance and audio fields and calls Init once, Render
// once per frame and Quit at the end. Both structures are plain C, with the platform's pointer
// size and alignment.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The header's version, checked by the player.
#define VIS_HDRVER 0x101

typedef struct winampVisModule {
  char* description;
  void* hwndParent;    // the player's window, filled in by the player
  void* hDllInstance;  // this library, filled in by the player
  int sRate;           // the player's sample rate
  int nCh;             // its number of channels
  int latencyMs;       // how long after a Render its drawing shows
  int delayMs;         // the time between two Render calls
  int spectrumNch;     // channels of spectrum data the module wants (0-2)
  int waveformNch;     // channels of waveform data the module wants (0-2)
  unsigned char spectrumData[2][576];
  unsigned char waveformData[2][576];
  void (*Config)(struct winampVisModule* module);
  int (*Init)(struct winampVisModule* module);    // 0: started
  int (*Render)(struct winampVisModule* module);  // 0: go on, 1: the module ends
  void (*Quit)(struct winampVisModule* module);
  void* userData;
} winampVisModule;

typedef struct {
  int version;  // VIS_HDRVER
  char* description;
  winampVisModule* (*getModule)(int index);  // null past the last module
} winampVisHeader;

typedef winampVisHeader* (*winampVisGetHeaderType)(void);

#ifdef __cplusplus
}
#endif
