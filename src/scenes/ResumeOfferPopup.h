#pragma once
// The resume offer's popup, laid over whatever scene the game starts on and kept across its scene
// changes until the player answers. Its canvas sits above every screen's, and its shade keeps the
// taps off what lies below.
class ResumeOffer;

ResumeOffer* ShowResumeOffer(int pWorld, int pLevel);
