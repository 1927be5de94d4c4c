#pragma once

// Which of the user's hands.
enum class Handedness { Left, Right };
