unit Inventory;

{ Stock keeping for a small warehouse: items, their locations and the
  events that tell the rest of the program when stock changes. }

interface

uses
  Classes, SysUtils;

const
  DefaultReorderLevel = 5;

type
  TStockChangeEvent = procedure(Sender: TObject; const Code: string;
    OldQuantity, NewQuantity: Integer) of object;

  TWarehouse = class;

  { One kind of article on the shelves. }
  TStockItem = class(TPersistent)
  private
    FCode: string;
    FQuantity: Integer;
    FReorderLevel: Integer;
    FOwner: TWarehouse;
    procedure SetQuantity(Value: Integer);
  protected
    procedure AssignTo(Dest: TPersistent); override;
    function GetDisplayName: string; virtual;
  public
    constructor Create(AOwner: TWarehouse; const ACode: string);
    function NeedsReorder: Boolean;
    property Owner: TWarehouse read FOwner;
    property DisplayName: string read GetDisplayName;
  published
    property Code: string read FCode write FCode;
    property Quantity: Integer read FQuantity write SetQuantity default 0;
    property ReorderLevel: Integer read FReorderLevel write FReorderLevel
      default DefaultReorderLevel;
  end;

  { The warehouse: owns its items and reports every change of stock. }
  TWarehouse = class(TComponent)
  private
    FItems: TList;
    FOnStockChange: TStockChangeEvent;
    FOnEmpty: TNotifyEvent;
    function GetCount: Integer;
    function GetItem(Index: Integer): TStockItem;
  protected
    procedure DoStockChange(Item: TStockItem; OldQuantity: Integer); virtual;
    procedure Notification(AComponent: TComponent;
      Operation: TOperation); override;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    function Add(const Code: string): TStockItem; overload;
    function Add(const Code: string; Quantity: Integer): TStockItem; overload;
    function Find(const Code: string): TStockItem;
    procedure Remove(Item: TStockItem);
    procedure Receive(const Code: string; Quantity: Integer;
      const Note: string = '');
    property Count: Integer read GetCount;
    property Items[Index: Integer]: TStockItem read GetItem; default;
  published
    property OnStockChange: TStockChangeEvent read FOnStockChange write FOnStockChange;
    property OnEmpty: TNotifyEvent read FOnEmpty write FOnEmpty;
    property Tag;
  end;

function FormatQuantity(Quantity: Integer; const UnitName: string): string;
function ParseStockLine(const Line: string; out Code: string;
  out Quantity: Integer): Boolean;
procedure Register;

implementation

procedure TStockItem.SetQuantity(Value: Integer);
begin
  FQuantity := Value;
end;

end.
