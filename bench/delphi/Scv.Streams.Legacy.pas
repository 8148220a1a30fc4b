unit Scv.Streams.Legacy;

{$IFDEF FPC}{$MODE OBJFPC}{$H+}{$ENDIF}

interface

uses
  SysUtils, Classes;

type
  PBufStream = ^TBufStream;

  { Old-style object streams, kept for the file format of version 1. }
  TBufStream = object
  private
    FBuffer: array[0..4095] of Byte;
    FPos, FSize: Integer;
  public
    constructor Init(ASize: Integer);
    destructor Done; virtual;
    procedure Read(var Buf; Count: Integer); virtual;
    procedure Write(const Buf; Count: Integer); virtual;
    function GetPos: Integer;
    procedure Seek(Pos: Integer);
  end;

  PMemStream = ^TMemStream;
  TMemStream = object(TBufStream)
    Data: Pointer;
    constructor Init(ASize: Integer);
    procedure Read(var Buf; Count: Integer); virtual;
  end;

  TStreamHeader = packed record
    Magic: array[0..3] of AnsiChar;
    Version: Word;
    Flags: Word;
    Size: Int64;
  end;

  TLegacyReader = class(TObject)
  private
    FStream: TStream;
    FHeader: TStreamHeader;
  public
    constructor Create(AStream: TStream);
    function ReadHeader: Boolean;
    function ReadString: AnsiString; deprecated 'Use ReadUTF8';
    function ReadUTF8: UTF8String;
    function ReadInt: Integer; platform;
    procedure Skip(Count: Integer); experimental;
    property Header: TStreamHeader read FHeader;
    property Stream: TStream read FStream;
  end deprecated 'Use TStreamReader';

  TLegacyWriter = class
  public
    constructor Create(AStream: TStream);
    procedure WriteHeader(const Header: TStreamHeader);
    procedure WriteString(const S: AnsiString); overload;
    procedure WriteString(const S: UnicodeString); overload;
  end platform;

  TStreamProgress = procedure(Done, Total: Int64; var Cancel: Boolean) of object;

const
  LegacyMagic: array[0..3] of AnsiChar = ('S', 'C', 'V', '1');
  LegacyVersion = 1;
  MaxBuffer = SizeOf(TBufStream) * 4;

function OpenLegacy(const FileName: string): TLegacyReader; deprecated;
function CopyStream(Source, Dest: TStream; Count: Int64 = 0;
  OnProgress: TStreamProgress = nil): Int64;

implementation

end.
