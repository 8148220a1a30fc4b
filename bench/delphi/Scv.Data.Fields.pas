unit Scv.Data.Fields;

interface

uses
  System.SysUtils, System.Classes, System.Variants;

type
  TFieldType = (ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftBlob);
  TFieldTypes = set of TFieldType;
  TFieldAttribute = (faRequired, faReadOnly, faHidden, faKey);
  TFieldAttributes = set of TFieldAttribute;
  TFieldGetTextEvent = procedure(Sender: TObject; var Text: string; DisplayText: Boolean) of object;
  PFieldData = ^TFieldData;
  TFieldData = record
    IsNull: Boolean;
    case TFieldType of
      ftInteger: (AsInteger: Int64);
      ftFloat: (AsFloat: Double);
      ftBoolean: (AsBoolean: Boolean);
      ftDate: (AsDate: TDateTime);
  end;

  TDataSet = class;
  TFieldClass = class of TField;

  TField = class(TComponent)
  public const
    DefaultSize = 20;
    MaxSize = 8192;
  private
    FDataSet: TDataSet;
    FFieldName: string;
    FSize: Integer;
    FAttributes: TFieldAttributes;
    FOnGetText: TFieldGetTextEvent;
    FOnChange: TNotifyEvent;
    {$IFDEF DEBUG}
    FTrace: TStrings;
    {$ENDIF}
  protected
    function GetAsString: string; virtual;
    procedure SetAsString(const Value: string); virtual;
    function GetAsInteger: Int64; virtual;
    procedure SetAsInteger(Value: Int64); virtual;
    function GetIsNull: Boolean; virtual;
    {$IFDEF DEBUG}
    procedure TraceChange(const Msg: string);
    {$ENDIF}
  public
    constructor Create(AOwner: TComponent); override;
    procedure Clear; virtual;
    function IsValidChar(Ch: Char): Boolean; virtual;
    procedure Validate; virtual;
    property AsString: string read GetAsString write SetAsString;
    property AsInteger: Int64 read GetAsInteger write SetAsInteger;
    property IsNull: Boolean read GetIsNull;
    property DataSet: TDataSet read FDataSet;
  published
    property FieldName: string read FFieldName write FFieldName;
    property Size: Integer read FSize write FSize default DefaultSize;
    property Attributes: TFieldAttributes read FAttributes write FAttributes default [];
    property OnGetText: TFieldGetTextEvent read FOnGetText write FOnGetText;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

  TStringField = class(TField)
  protected
    function GetAsString: string; override;
  public
    constructor Create(AOwner: TComponent); override;
  end;

  TIntegerField = class(TField)
  private
    FMinValue, FMaxValue: Int64;
  published
    property MinValue: Int64 read FMinValue write FMinValue default 0;
    property MaxValue: Int64 read FMaxValue write FMaxValue default 0;
  end;

  TFields = class(TObject)
  strict private
    FList: TList;
    function GetField(Index: Integer): TField;
    function GetCount: Integer;
  public
    function Add(Field: TField): Integer;
    function FindField(const Name: string): TField;
    function FieldByName(const Name: string): TField;
    property Count: Integer read GetCount;
    property Fields[Index: Integer]: TField read GetField; default;
  end;

  TDataSetState = (dsInactive, dsBrowse, dsEdit, dsInsert);

  TDataSet = class(TComponent)
  private
    FFields: TFields;
    FState: TDataSetState;
    FAfterOpen, FBeforeClose: TNotifyEvent;
  protected
    procedure InternalOpen; virtual; abstract;
    procedure InternalClose; virtual; abstract;
    function GetRecordCount: Integer; virtual;
  public
    procedure Open;
    procedure Close;
    procedure Edit;
    procedure Post; virtual;
    procedure Cancel; virtual;
    function Locate(const KeyFields: string; const KeyValues: Variant): Boolean; virtual;
    property Fields: TFields read FFields;
    property State: TDataSetState read FState;
    property RecordCount: Integer read GetRecordCount;
  published
    property AfterOpen: TNotifyEvent read FAfterOpen write FAfterOpen;
    property BeforeClose: TNotifyEvent read FBeforeClose write FBeforeClose;
  end;

var
  DefaultFieldClasses: array[TFieldType] of TFieldClass;

function FieldTypeName(FieldType: TFieldType): string;
procedure RegisterFieldClass(FieldType: TFieldType; FieldClass: TFieldClass);

implementation

end.
