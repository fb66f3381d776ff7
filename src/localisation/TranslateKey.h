/*
 * Gives the texts used as string table keys compile-time names, so that callers such as
 * WorldSelectionLocalisation pass a constant to Localisation::GetString. Nothing here runs or
 * holds state. What reaches the lookup is the text and not the member's name, and the two often
 * differ in spaces, capitals or punctuation. A member can therefore be renamed together with its
 * callers, while a changed text has to change in the tables too.
 */
#pragma once
// The keys of the string tables under names code can spell. The texts are the keys themselves;
// some carry their authors' spelling and must stay so, or the lookups miss.

class TranslateKey {
public:
    static constexpr char Easy[] = "Easy";
    static constexpr char Normal[] = "Normal";
    static constexpr char Hard[] = "Hard";
    static constexpr char DailyReward[] = "Daily Reward";
    static constexpr char YouGet[] = "You get";
    static constexpr char Gems[] = "GEMS";
    // The space before the dots is part of the key.
    static constexpr char Loading[] = "Loading ...";
    static constexpr char MusicOff[] = "Music off";
    static constexpr char MusicOn[] = "Music on";
    static constexpr char SoundOff[] = "Sound off";
    static constexpr char SoundOn[] = "Sound on";
    static constexpr char Setting[] = "Setting";
    static constexpr char Restore[] = "Restore";
    static constexpr char Close[] = "Close";
    static constexpr char Pause[] = "Pause";
    static constexpr char Wave[] = "Wave";
    static constexpr char Last[] = "Last";
    // The last wave's board, as one phrase per language.
    static constexpr char LastWave[] = "Last wave";
    static constexpr char Victory[] = "Victory";
    static constexpr char Restart[] = "Restart";
    static constexpr char Menu[] = "Menu";
    static constexpr char Continue[] = "Continue";
    static constexpr char Reward[] = "Reward";
    static constexpr char PLACE[] = "PLACE";
    static constexpr char Level[] = "Level";
    static constexpr char KILLED[] = "KILLED";
    static constexpr char MISS[] = "MISS";
    static constexpr char GameOver[] = "Game Over";
    static constexpr char Youllget[] = "You'll get";
    // The text starts in lower case and has a space before the exclamation mark, neither of which
    // the name shows.
    static constexpr char Hearts[] = "hearts !";
    static constexpr char ReviveNow[] = "Revive now !";
    static constexpr char LevelSelection[] = "Level selection";
    static constexpr char Quit[] = "Quit";
    static constexpr char Yes[] = "Yes";
    static constexpr char No[] = "No";
    // One word, unlike the phrases around it.
    static constexpr char ExitConfirmation[] = "ExitConfirmation";
    static constexpr char SpinTheWheel[] = "Spin the wheel";
    static constexpr char SpinWith[] = "Spin With";
    static constexpr char GoodLuck[] = "Good Luck";
    static constexpr char Skip[] = "Skip";
    static constexpr char Next[] = "Next";
    static constexpr char Back[] = "Back";
    // Two different keys: the screens ask for the one without the exclamation mark.
    static constexpr char HowToGetOurSoldiers[] = "HOW TO GET OUR SOLDIERS";
    // Has the same text as HOWTOUPGRADESOLDIERS below, so an edit to one must be made to both.
    static constexpr char HowToUpgradeSoldiers[] = "HOW TO UPGRADE SOLDIERS !";
    static constexpr char DoYouWantToBuyIt[] = "Do You want to buy it";
    static constexpr char NotEnoughtCoin[] = "Not Enought Coin";
    // The text is not the name here: it has no "t" after "Enough".
    static constexpr char NotEnoughtSkill[] = "NotEnoughSkill";
    // Differs from HowToGetOurSoldiers only by the final space and exclamation mark.
    static constexpr char HOWTOGETOURSOLDIERS[] = "HOW TO GET OUR SOLDIERS !";
    static constexpr char HOWTOUPGRADESOLDIERS[] = "HOW TO UPGRADE SOLDIERS !";
    static constexpr char NotEnoughGems[] = "Not enough gems";
};
