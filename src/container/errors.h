// The texts of every error the script container raises, in one
// place. They are exact, byte for byte, including the missing blank in
// "No Key DataSpecified!" and the trailing blanks of the path prefixes.
#pragma once

namespace container::errors {

inline constexpr char kNoKeyData[] = "FileCrypt ERROR: No Key DataSpecified!";
inline constexpr char kKeyDataLength[] = "FileCrypt ERROR: Key Data Length should be > 0!";
inline constexpr char kIllegalKeyLength[] = "Illegal Key Length!";
inline constexpr char kIllegalBlockSize[] = "Illegal Block Size!";
inline constexpr char kIllegalMode[] = "FileCrypt ERROR: Illegal Operation Mode!";
inline constexpr char kIllegalPadding[] = "FileCrypt ERROR: Illegal Padding Mode!";
inline constexpr char kNotInitialized[] =
    "FileCrypt ERROR: Encryption/Decryption Object not Initialized!";

// Followed by a path and "!".
inline constexpr char kSameFile[] = "FileCrypt ERROR: The same File for Input and Output ";
inline constexpr char kCannotOpen[] = "FileCrypt ERROR: Cannot open File ";
// Followed by the container path and kCannotDecryptTail.
inline constexpr char kFilePrefix[] = "FileCrypt ERROR: File ";
inline constexpr char kCannotDecryptTail[] = " cannot be Correctly Decrypted!";

// Failing reads and writes have texts of their own: an
// output that could not be written completely, or an input that failed while
// being read, is reported rather than left behind as a short file.
// Followed by a path and "!".
inline constexpr char kCannotWrite[] = "FileCrypt ERROR: Cannot write File ";
inline constexpr char kCannotRead[] = "FileCrypt ERROR: Cannot read File ";

inline constexpr char kShaAddData[] =
    "FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!";
inline constexpr char kShaNoData[] =
    "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!";

inline constexpr char kBufferOddSize[] = "CDoubleBuffering: m_iSize should be Even Number!";
inline constexpr char kBufferBadStream[] =
    "CDoubleBuffering: Referenced File not Opened or in Bad State!";
inline constexpr char kBufferIllegalConstruction[] = "CDoubleBuffering: Illegal Construction Data!";
inline constexpr char kBufferIllegalDataLen[] = "CDoubleBuffering::GetData(): Illegal iDataLen!";

}  // namespace container::errors
