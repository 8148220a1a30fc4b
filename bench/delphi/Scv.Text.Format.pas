Unit Scv.Text.Format;

Interface

Uses
  System.SysUtils;

Type
  TAlignment = (taLeftJustify, taRightJustify, taCenter);
  TPadChar = Char;

  TTextBuilder = Class(TObject)
  Private
    FText: String;
    FIndent: Integer;
  Protected
    Procedure Append(Const S: String); Virtual;
  Public
    Constructor Create;
    Function AppendLine(Const S: String = ''): TTextBuilder;
    Function AppendFormat(Const Fmt: String; Const Args: Array Of Const): TTextBuilder;
    Procedure Indent;
    Procedure Outdent;
    Function ToString: String; Override;
    Property Text: String Read FText;
  End;

  TColumnFormatter = class
  STRICT PRIVATE
    FWidths: TArray<Integer>;
  public
    function Format(const Values: array of string;
                    Align: TAlignment = taLeftJustify): string;
    function Column(Index: Integer): Integer;
    property Widths: TArray<Integer> read FWidths write FWidths;
  END;

  TFormatOptions = record
    Width: Integer;
    Pad: TPadChar;
    Align: TAlignment;
    Class Function Default: TFormatOptions; Static;
  End;

Const
  DefaultWidth = 80;
  Ellipsis = '...';

Function PadLeft(Const S: String; Width: Integer; Pad: Char = ' '): String;
Function PadRight(Const S: String; Width: Integer; Pad: Char = ' '): String;
Function Center(Const S: String; Width: Integer): String;
Function Wrap(Const S: String; Width: Integer): TArray<String>;
Function Truncate(Const S: String; Width: Integer;
  Const Marker: String = Ellipsis): String;

Implementation

End.
