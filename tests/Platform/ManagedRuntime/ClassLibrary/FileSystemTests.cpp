// Files, folders and paths, and the text and file streams over them, in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"
#include "tests/Serialization/Common/TempFolder.h"

using namespace ClassLibraryTests;

namespace
{
    class FileSystemTest : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_FALSE(m_Folder.Path().empty()); }

        ManagedString* At(const std::string& relative) const { return Text((m_Folder / relative).c_str()); }
        TempFolder m_Folder;
        const std::string& m_Root = m_Folder.Path();
    };

    std::string Lines(ManagedArray* paths, size_t prefix)
    {
        std::string text;
        for (int32_t i = 0; i < paths->GetLength(); ++i)
            text += Utf8(paths->At<ManagedString*>(uint32_t(i))).substr(prefix) + ";";
        return text;
    }
}

TEST_F(FileSystemTest, TextFilesWriteReadAppendCopyAndDelete)
{
    ManagedString* path = At("notes.txt");
    EXPECT_EQ(File_Exists(nullptr, path, nullptr), 0);
    File_WriteAllText(nullptr, path, Text("first \xE2\x82\xAC\n"), nullptr);
    File_AppendAllText(nullptr, path, Text("second"), nullptr);
    EXPECT_EQ(File_Exists(nullptr, path, nullptr), 1);
    EXPECT_EQ(Utf8(File_ReadAllText(nullptr, path, nullptr)), "first \xE2\x82\xAC\nsecond");
    EXPECT_EQ(File_ReadAllBytes(nullptr, path, nullptr)->GetLength(), 16) << "UTF-8 without a byte-order mark";

    File_Copy(nullptr, path, At("copy.txt"), 0, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { File_Copy(nullptr, path, At("copy.txt"), 0, nullptr); })), "System.IO.IOException");
    File_Copy(nullptr, path, At("copy.txt"), 1, nullptr);
    File_Delete(nullptr, path, nullptr);
    File_Delete(nullptr, path, nullptr);
    EXPECT_EQ(File_Exists(nullptr, path, nullptr), 0);
    EXPECT_EQ(Utf8(File_ReadAllText(nullptr, At("copy.txt"), nullptr)), "first \xE2\x82\xAC\nsecond");

    // A leading byte-order mark is skipped.
    ManagedArray* marked = NewManagedArray(ArrayClassOf(&Byte_Class), 4);
    const uint8_t bytes[] = {0xEF, 0xBB, 0xBF, 'x'};
    for (uint32_t i = 0; i < 4; ++i)
        marked->At<uint8_t>(i) = bytes[i];
    File_WriteAllBytes(nullptr, At("bom.txt"), marked, nullptr);
    EXPECT_EQ(Utf8(File_ReadAllText(nullptr, At("bom.txt"), nullptr)), "x");
}

TEST_F(FileSystemTest, StreamWriterAndReaderKeepLines)
{
    ManagedString* path = At("log.txt");
    auto* writer = static_cast<ManagedStreamWriter*>(NewManagedObject(&StreamWriter_Class));
    StreamWriter_ctor_Path(writer, path, nullptr);
    StreamWriter_WriteLine(writer, Text("one"), nullptr);
    StreamWriter_Write(writer, Text("two"), nullptr);
    StreamWriter_WriteLine(writer, nullptr, nullptr);
    // Written through at once: another reader sees the lines before the writer closes.
    EXPECT_EQ(Utf8(File_ReadAllText(nullptr, path, nullptr)), "one\ntwo\n");
    StreamWriter_Close(writer, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { StreamWriter_Write(writer, Text("late"), nullptr); })), "System.ObjectDisposedException");

    auto* appender = static_cast<ManagedStreamWriter*>(NewManagedObject(&StreamWriter_Class));
    StreamWriter_ctor_PathAppend(appender, path, 1, nullptr);
    StreamWriter_Write(appender, Text("three\r\nfour"), nullptr);
    StreamWriter_Close(appender, nullptr);

    auto* reader = static_cast<ManagedStreamReader*>(NewManagedObject(&StreamReader_Class));
    StreamReader_ctor_Path(reader, path, nullptr);
    const char* expected[] = {"one", "two", "three", "four"};
    for (const char* line : expected)
        EXPECT_EQ(Utf8(StreamReader_ReadLine(reader, nullptr)), line);
    EXPECT_EQ(StreamReader_ReadLine(reader, nullptr), nullptr);
    StreamReader_Close(reader, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { StreamReader_ReadLine(reader, nullptr); })), "System.ObjectDisposedException");
}

TEST_F(FileSystemTest, FoldersListAndRefuse)
{
    ManagedDirectoryInfo* made = Directory_CreateDirectory(nullptr, At("a/b/c"), nullptr);
    EXPECT_EQ(Utf8(made->FullPath), m_Root + "/a/b/c");
    EXPECT_EQ(Directory_Exists(nullptr, At("a/b"), nullptr), 1);
    Directory_CreateDirectory(nullptr, At("a/b/c"), nullptr);
    File_WriteAllText(nullptr, At("a/z.xml"), Text(""), nullptr);
    File_WriteAllText(nullptr, At("a/m.xml"), Text(""), nullptr);
    File_WriteAllText(nullptr, At("a/m.png"), Text(""), nullptr);
    const size_t prefix = m_Root.size() + 3;
    EXPECT_EQ(Lines(Directory_GetFiles(nullptr, At("a"), nullptr), prefix), "m.png;m.xml;z.xml;");
    EXPECT_EQ(Lines(Directory_GetFiles_Pattern(nullptr, At("a"), Text("*.xml"), nullptr), prefix), "m.xml;z.xml;");
    EXPECT_EQ(Lines(Directory_GetDirectories(nullptr, At("a"), nullptr), prefix), "b;");
    EXPECT_EQ(ClassName(Catch([&] { Directory_Delete(nullptr, At("a"), 0, nullptr); })), "System.IO.IOException");
    EXPECT_EQ(ClassName(Catch([&] { Directory_CreateDirectory(nullptr, At("a/z.xml/d"), nullptr); })), "System.IO.IOException");

    struct Case
    {
        const char* what;
        std::function<void()> body;
        const char* exception;
    };
    const Case cases[] = {
        {"a missing file", [&] { File_ReadAllText(nullptr, At("none.txt"), nullptr); }, "System.IO.FileNotFoundException"},
        {"a missing folder", [&] { File_WriteAllText(nullptr, At("none/x.txt"), Text("x"), nullptr); }, "System.IO.DirectoryNotFoundException"},
        {"a missing folder to list", [&] { Directory_GetFiles(nullptr, At("none"), nullptr); }, "System.IO.DirectoryNotFoundException"},
        {"a null path", [&] { File_ReadAllBytes(nullptr, nullptr, nullptr); }, "System.ArgumentNullException"},
        {"an empty path", [&] { File_ReadAllBytes(nullptr, Text(""), nullptr); }, "System.ArgumentException"},
        {"a read-only stream written", [&] {
             File_WriteAllText(nullptr, At("r.txt"), Text("r"), nullptr);
             ManagedObjectHeader* stream = File_OpenRead(nullptr, At("r.txt"), nullptr);
             StreamWriteBytes(stream, "x", 1);
         }, "System.NotSupportedException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassName(Catch(c.body)), c.exception) << c.what;
    EXPECT_EQ(File_Exists(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(File_Exists(nullptr, At("a"), nullptr), 0) << "a folder is no file";
}

TEST(Path, CombinesAndSplits)
{
    struct Case
    {
        const char* path;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
        const char* directory;  // null: a null answer
    };
    const Case cases[] = {
        {"/docs/worlds/canyon.world.xml", "canyon.world.xml", "canyon.world", ".xml", "/docs/worlds"},
        {"name", "name", "name", "", ""},
        {"/docs/", "", "", "", "/docs"},
        {"/", "", "", "", nullptr},
        {"a/.hidden", ".hidden", "", ".hidden", "a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8(Path_GetFileName(nullptr, Text(c.path), nullptr)), c.fileName) << c.path;
        EXPECT_EQ(Utf8(Path_GetFileNameWithoutExtension(nullptr, Text(c.path), nullptr)), c.withoutExtension) << c.path;
        EXPECT_EQ(Utf8(Path_GetExtension(nullptr, Text(c.path), nullptr)), c.extension) << c.path;
        ManagedString* directory = Path_GetDirectoryName(nullptr, Text(c.path), nullptr);
        EXPECT_EQ(directory != nullptr ? Utf8(directory) : "<null>", c.directory != nullptr ? c.directory : "<null>") << c.path;
    }
    EXPECT_EQ(Utf8(Path_Combine(nullptr, Text("/docs"), Text("a.xml"), nullptr)), "/docs/a.xml");
    EXPECT_EQ(Utf8(Path_Combine(nullptr, Text("/docs/"), Text("a.xml"), nullptr)), "/docs/a.xml");
    EXPECT_EQ(Utf8(Path_Combine(nullptr, Text("/docs"), Text("/abs"), nullptr)), "/abs");
    EXPECT_EQ(Utf8(Path_Combine(nullptr, Text(""), Text("b"), nullptr)), "b");
    EXPECT_EQ(ClassName(Catch([] { Path_Combine(nullptr, nullptr, Text("b"), nullptr); })), "System.ArgumentNullException");
}

TEST(StringReader, PeeksAndReadsUnitsThenLinesAndRefusesOnceDisposed)
{
    auto* reader = static_cast<ManagedStringReader*>(NewManagedObject(&StringReader_Class));
    StringReader_ctor(reader, Text("a\xC3\xA9\nrest"), nullptr);
    EXPECT_EQ(StringReader_Peek(reader, nullptr), 'a');
    EXPECT_EQ(StringReader_Peek(reader, nullptr), 'a') << "a peek does not move";
    EXPECT_EQ(StringReader_Read(reader, nullptr), 'a');
    EXPECT_EQ(StringReader_Read(reader, nullptr), 0xE9);
    // Reads and lines share one position.
    EXPECT_EQ(Utf8(StringReader_ReadLine(reader, nullptr)), "");
    EXPECT_EQ(StringReader_Read(reader, nullptr), 'r');
    EXPECT_EQ(Utf8(StringReader_ReadLine(reader, nullptr)), "est");
    EXPECT_EQ(StringReader_Peek(reader, nullptr), -1);
    EXPECT_EQ(StringReader_Read(reader, nullptr), -1);
    StringReader_Dispose(reader, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { StringReader_Peek(reader, nullptr); })), "System.ObjectDisposedException");
    EXPECT_EQ(ClassName(Catch([&] { StringReader_Read(reader, nullptr); })), "System.ObjectDisposedException");
}
