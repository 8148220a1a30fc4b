unit Scv.Helpers;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  System.SysUtils, System.Classes;

type
  TStringArray = TArray<string>;

  /// <summary>Helpers on the string type.</summary>
  TStringHelper = record helper for string
  private
    function GetChars(Index: Integer): Char;
    function GetLength: Integer;
  public
    const Empty = '';
    class function Join(const Separator: string; const Values: array of string): string; static;
    class function IsNullOrEmpty(const Value: string): Boolean; static; inline;
    function Contains(const Value: string): Boolean;
    function StartsWith(const Value: string): Boolean; overload;
    function StartsWith(const Value: string; IgnoreCase: Boolean): Boolean; overload;
    function Split(const Separators: array of Char): TStringArray;
    function Trim: string;
    function ToUpper: string;
    function ToInteger: Integer;
    property Chars[Index: Integer]: Char read GetChars;
    property Length: Integer read GetLength;
  end;

  TIntegerHelper = record helper for Integer
    const MaxValue = 2147483647;
    const MinValue = -2147483648;
    function ToString: string; overload; inline;
    function ToHexString(MinDigits: Integer = 0): string;
    class function Parse(const S: string): Integer; static;
    class function TryParse(const S: string; out Value: Integer): Boolean; static;
  end;

  TStringsHelper = class helper for TStrings
  public
    procedure AddPairs(const Names, Values: array of string);
    function ValueOrDefault(const Name, Default: string): string;
    function ToArray: TStringArray;
  end;

  TComponentHelper = class helper(TObjectHelper) for TComponent
  strict private
    function GetPath: string;
  public
    function FindByPath(const Path: string): TComponent;
    property Path: string read GetPath;
  end;

  TBooleanHelper = record helper for Boolean
    function ToString(UseBoolStrs: Boolean = False): string;
  end;

function BoolToStr(Value: Boolean; const TrueText: string = 'True';
  const FalseText: string = 'False'): string;

implementation

function BoolToStr(Value: Boolean; const TrueText, FalseText: string): string;
begin
  if Value then Result := TrueText else Result := FalseText;
end;

end.
