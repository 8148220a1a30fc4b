unit Scv.Config.Ini; // settings in INI files

interface

uses
  System.SysUtils, System.Classes, System.IniFiles; { the base classes }

type
  TConfigKind = (ckString, ckInteger, ckBoolean); (* what a value holds *)

  TConfigValue = record { one value }
    Kind: TConfigKind;
    Text: string; // as written
  end;

  {$M+} // published properties in the streamed classes
  TConfigSection = class(TPersistent)
  private // the store
    FName: string;
    FValues: TStringList; { kept sorted }
    function GetValue(const Key: string): string;
    procedure SetValue(const Key, Value: string);
  public // what callers use
    constructor Create(const AName: string);
    destructor Destroy; override;
    function ReadInteger(const Key: string; Default: Integer): Integer;
    function ReadBool(const Key: string; Default: Boolean): Boolean; { yes/no/1/0 }
    procedure WriteInteger(const Key: string; Value: Integer);
    property Values[const Key: string]: string read GetValue write SetValue; default; {see GetValue()}
  published
    property Name: string read FName; (* read-only *)
  end;
  {$M-}

  { A whole file } TConfigFile = class(TObject)
  private
    FSections: TStringList;
    FFileName: string;
    FModified: Boolean; {
      set by every write, cleared by Save }
    function GetSection(const Name: string): TConfigSection;
  protected
    procedure Changed; virtual; // sets FModified
    (* reading and writing
       of the whole file *)
    procedure Load; virtual;
  public
    constructor Create(const AFileName: string); overload;
    constructor Create(AStream: TStream); overload; // from memory
    destructor Destroy; override;
    function SectionExists(const Name: string): Boolean;
    procedure EraseSection(const Name: string); { not undone by Reload }
    procedure Save; // writes only when FModified
    procedure Reload;
    property Sections[const Name: string]: TConfigSection read GetSection; default;
    property FileName: string read FFileName; // may be empty
    property Modified: Boolean read FModified;
  end;

  TConfigNotify = procedure(Sender: TConfigFile; const Section: string) of object; // a change

const
  DefaultExt = '.ini'; // the extension Save adds
  CommentChars = [';', '#']; { both }
  ConfigVersion = 3; (* the version of the file layout *)

function OpenConfig(const FileName: string): TConfigFile; // creates the file when missing
function ConfigFolder: string; { per user }

implementation

function ConfigFolder: string;
begin
  Result := GetHomePath;
end;

end.
