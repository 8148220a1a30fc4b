unit Scv.Json.Model;

interface

uses
  System.SysUtils, System.Generics.Collections, System.Rtti;

type
  JsonNameAttribute = class(TCustomAttribute)
  private
    FName: string;
  public
    constructor Create(const AName: string);
    property Name: string read FName;
  end;

  JsonIgnoreAttribute = class(TCustomAttribute);

  TJsonValueKind = (jvNull, jvBoolean, jvNumber, jvString, jvArray, jvObject);

  TJsonNode = class;

  [JsonName('document')]
  TJsonDocument = class(TObject)
  public type
    TNodeList = class(TObjectList<TJsonNode>)
    public type
      TFilter = class
      public type
        TMatchKind = (mkExact, mkPrefix, mkPattern);
        TMatcher = class
        private
          FKind: TMatchKind;
        public
          function Matches(const Name: string): Boolean;
          property Kind: TMatchKind read FKind write FKind;
        end;
      public
        function Apply(List: TNodeList): TNodeList;
      end;
    public
      function FindByName(const Name: string): TJsonNode;
    end;
  private type
    TParseState = record
      Pos: Integer;
      Line: Integer;
    end;
    TTokenizer = class
    public
      procedure Reset;
    end;
  private
    FRoot: TJsonNode;
    [Weak] FOwner: TObject;
    FState: TParseState;
  public
    const DefaultIndent = 2;
    constructor Create;
    destructor Destroy; override;
    [JsonIgnore]
    procedure Clear;
    class function Parse(const Text: string): TJsonDocument;
    function ToJson(Indent: Integer = DefaultIndent): string;
    property Root: TJsonNode read FRoot;
  end;

  TJsonNode = class
  private
    [Weak] FParent: TJsonNode;
    FKind: TJsonValueKind;
    FChildren: TJsonDocument.TNodeList;
  protected
    function GetCount: Integer; virtual;
  public
    constructor Create(AKind: TJsonValueKind);
    function AsString: string; virtual;
    function AsNumber: Double; virtual;
    function AsBoolean: Boolean; virtual;
    [JsonName('child')]
    function Child(const Name: string): TJsonNode; overload;
    function Child(Index: Integer): TJsonNode; overload;
    property Kind: TJsonValueKind read FKind;
    property Parent: TJsonNode read FParent;
    property Count: Integer read GetCount;
  end;

  EJsonError = class(Exception)
  private
    FLine, FColumn: Integer;
  public
    constructor CreateAt(const Msg: string; ALine, AColumn: Integer);
    property Line: Integer read FLine;
    property Column: Integer read FColumn;
  end;

  EJsonSyntaxError = class(EJsonError);

function ParseJson(const Text: string): TJsonNode;

implementation

end.
