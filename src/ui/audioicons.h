#pragma once

#include <QIcon>

namespace temparix {

// The pictures of the sound buttons, drawn by the program: a microphone
// (noise control on, click to switch it off), a crossed-out microphone
// (off), and a speaker with a stop mark (stop the sound).
enum class AudioIcon { Microphone, MicrophoneOff, StopSound };
QIcon DrawAudioIcon(AudioIcon which);

}  // namespace temparix
