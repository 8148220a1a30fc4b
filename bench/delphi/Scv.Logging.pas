unit Scv.Logging;

{$I Scv.Defines.inc}

interface

uses
  {$IFDEF MSWINDOWS}
  Winapi.Windows,
  {$ENDIF}
  System.SysUtils, System.Classes;

type
  TLogLevel = (llTrace, llDebug, llInfo, llWarning, llError, llFatal);
  TLogLevels = set of TLogLevel;
  PLogLevel = ^TLogLevel;
  TLogCategory = type string;
  TLogId = 1..MaxInt;

  TLogEvent = procedure(Sender: TObject; Level: TLogLevel; const Msg: string) of object;
  TLogProc = procedure(Level: TLogLevel; const Msg: string);
  TLogFormatter = reference to function(Level: TLogLevel; const Msg: string): string;

  ELogError = class(Exception);
  ELogClosed = class(ELogError);
  ELogFull = class(ELogError)
  end;

  /// <summary>The place a log writes to.</summary>
  TLogSink = class abstract(TObject)
  protected
    procedure Write(const Line: string); virtual; abstract;
  public
    procedure Flush; virtual;
  end;

  TFileSink = class(TLogSink)
  private
    FFileName: string;
    FStream: TStream;
  protected
    procedure Write(const Line: string); override;
  public
    constructor Create(const AFileName: string);
    destructor Destroy; override;
    procedure Flush; override;
    property FileName: string read FFileName;
  end;

{$IFDEF MSWINDOWS}
  TDebugSink = class(TLogSink)
  protected
    procedure Write(const Line: string); override;
  end;
{$ELSE}
  TSyslogSink = class(TLogSink)
  protected
    procedure Write(const Line: string); override;
  public
    constructor Create(const Ident: string);
  end;
{$ENDIF}

  TLogger = class(TComponent)
  private
    FLevels: TLogLevels;
    FSinks: TList;
    FOnLog: TLogEvent;
    FFormatter: TLogFormatter;
    class var
      FDefault: TLogger;
      FLock: TObject;
  public
    class constructor Create;
    class destructor Destroy;
    procedure Log(Level: TLogLevel; const Msg: string); overload;
    procedure Log(Level: TLogLevel; const Fmt: string; const Args: array of const); overload;
    procedure Trace(const Msg: string);
    procedure Info(const Msg: string);
    procedure Warn(const Msg: string); {$IFDEF DEBUG} inline; {$ENDIF}
    procedure Error(const Msg: string); overload;
    procedure Error(E: Exception); overload;
    procedure AddSink(Sink: TLogSink);
    class property Default: TLogger read FDefault;
    property Formatter: TLogFormatter read FFormatter write FFormatter;
  published
    property Levels: TLogLevels read FLevels write FLevels default [llInfo..llFatal];
    property OnLog: TLogEvent read FOnLog write FOnLog;
  end;

resourcestring
  SLogClosed = 'The log is closed';
  SLogFull = 'The log is full (%d lines)';

const
  AllLevels = [Low(TLogLevel)..High(TLogLevel)];
  LevelNames: array[TLogLevel] of string = ('trace', 'debug', 'info', 'warning', 'error', 'fatal');
  DefaultLevel: TLogLevel = llInfo;

var
  GlobalLogProc: TLogProc = nil;

function LevelToStr(Level: TLogLevel): string;
function StrToLevel(const S: string; Default: TLogLevel = llInfo): TLogLevel;
procedure Log(const Msg: string); overload;
procedure Log(Level: TLogLevel; const Msg: string); overload;

implementation

function LevelToStr(Level: TLogLevel): string;
begin
  Result := LevelNames[Level];
end;

end.
