// -audio-capture: the audio kit mixes on the player's thread instead of its paced output thread,
// each presented frame's share of samples at the frame's end (rate / frames per second, the shares
// summing to whole frames of the clock), kept across kit restarts, and written as one float32
// WAVE file at exit (at the rate of the last frame mixed).
#pragma once
#include <filesystem>
#include <string>

// Before the engine starts: the kit's output becomes its capture output.
void UseAudioCapture();
// At the end of each presented frame (1-based, on a clock of framesPerSecond): mixes the frame's
// share and keeps it. Nothing while the kit does not run.
void CaptureFrameAudio(long frame, long framesPerSecond);
// Writes what was kept; false with the reason.
bool WriteAudioCapture(const std::filesystem::path& path, std::string& error);
