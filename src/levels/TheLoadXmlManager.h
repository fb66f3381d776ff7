#pragma once
// Reading and writing the per-world progress files. A progress file lists one node per level in
// level order; each level node carries the difficulty mark (child 0: 0 not won, 1 easy, 2 normal,
// 3 hard) and the stars (child 1: 0 to 3). Everything is read by position, never by name, and
// anything else in the file is kept as it is when we write.
//
// A file that cannot be read as such (not XML, a level node without its two values, a value that
// is not a number from 0 to 3) must not cost the player a crash or the rest of their progress:
// the damaged file is set aside as "<name>.corrupt", the shipped default is put back with every
// level that could still be read carried over, and the damaged levels count as not won. A missing
// file is restored the same way.
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"

class TheLevel;

class TheLoadXmlManager {
public:
    // Position of each value inside a level node.
    static constexpr int CHILD_DIFFICULT_MARK = 0;
    static constexpr int CHILD_STAR = 1;

    // "Data/GameData/World_<INDEX_WORKD+1>": the level description of the current world.
    static std::string PathOfDataGame();

    // Appends the waves of level pLevel.m_iLevel of the current world's description to
    // pLevel.m_listTheWave. The description is read by position only: the level's node is child
    // m_iLevel of the document element, its children are the waves, theirs the groups with the
    // attributes "name", "road" and "number". A description that cannot be read, has no such
    // level or a group whose road or number is not a whole number is refused with one log line;
    // the level then has no waves and the list is left as it was.
    static void LoadDataLevelfromXml(TheLevel& pLevel);

    // Empties pList and fills it with one entry per level of world pIndexOfWorld, in file order.
    static void LoadStarWorldfromXml(std::vector<int>& pList, int pIndexOfWorld);
    static void LoadLabelDiffcuftfromXml(std::vector<int>& pList, int pIndexOfWorld);

    // Writes pList into the current world's (INDEX_WORKD) file, entry i into level node i.
    static void SaveStarWorldToXml(const std::vector<int>& pList);
    static void SaveLabelDiffcuftToXml(const std::vector<int>& pList);
    // Both at once, in one replacement of the file: a win's stars and its mark reach the disk
    // together, with one wait for it instead of two.
    static void SaveStarsAndMarksToXml(const std::vector<int>& pStars, const std::vector<int>& pMarks);
    // How the saves above flush their folder (see AtomicFile.h): Now unless batch play says
    // otherwise, and then before its result lines.
    static void SetFolderFlush(platform::FolderFlush pFlush);

    // Makes sure the progress file pFileName in the persistent folder is there and readable,
    // restoring it from the shipped text resource pDefaultResource as described above. False
    // when no readable file could be had (no folder, or nothing to restore from).
    static bool CheckUserData(const std::string& pFileName, const std::string& pDefaultResource);

private:
    static void LoadColumn(std::vector<int>& pList, int pIndexOfWorld, int pChild);
    // Either list may be null: that column keeps what the file holds.
    static void SaveColumns(const std::vector<int>* pStars, const std::vector<int>* pMarks);
};
