unit TextFilters;

{$mode objfpc}{$H+}

// Filters that turn one text into another, chained into a pipeline.

interface

uses
  Classes;

type
  TFilterOption = (foIgnoreCase, foWholeWords);
  TFilterOptions = set of TFilterOption;

  { The base of every filter: descendants implement Apply. }
  TTextFilter = class(TObject)
  private
    FEnabled: Boolean;
  protected
    function DoApply(const Text: string): string; virtual; abstract;
    function Describe: string; virtual; abstract;
  public
    constructor Create; virtual;
    function Apply(const Text: string): string;
    property Enabled: Boolean read FEnabled write FEnabled;
    property Description: string read Describe;
  end;

  { Replaces every occurrence of a search text, such as '{' or '\'. }
  TReplaceFilter = class(TTextFilter)
  private
    FSearch, FReplacement: string;
    FOptions: TFilterOptions;
  protected
    function DoApply(const Text: string): string; override;
    function Describe: string; override;
  public
    constructor Create(const ASearch, AReplacement: string;
      AOptions: TFilterOptions = []); reintroduce;
    property Search: string read FSearch;
    property Replacement: string read FReplacement write FReplacement;
    property Options: TFilterOptions read FOptions write FOptions;
  end;

  { Runs several filters one after another. }
  TFilterPipeline = class(TTextFilter)
  private
    FFilters: TList;
  protected
    function DoApply(const Text: string): string; override;
    function Describe: string; override;
  public
    constructor Create; override;
    destructor Destroy; override;
    procedure Add(Filter: TTextFilter);
    function Run(const Text: string): string; overload;
    function Run(Lines: TStrings): Integer; overload;
  end;

function MakeReplaceFilter(const Search, Replacement: string): TTextFilter;
function CollapseBlanks(const Text: string;
  KeepLineBreaks: Boolean = True): string;
function TrimLines(Lines: TStrings):
  Integer;
function QuoteBraces(const Text: string; const Pair: string = '{}'): string;

implementation

end.
